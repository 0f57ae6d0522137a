#pragma once

class TForm1;
class TReporter1;

// Joins the report window to the main window: the main window's report command shows it modally
// (refused while the main window is busy), its add and search commands reach the store through it,
// and the help page's map lists its commands.
void connectReportWindow(TForm1& main, TReporter1& reporter);

// The main window's report command: shows the report window modally; false when refused because the
// main window is busy.
bool showReportWindow(TForm1& main, TReporter1& reporter);
