#pragma once

#include <QString>
#include <QStringList>

// What an index page's links and pictures name, as an HTML parser reads them (entities decoded), in the
// order of the page: the href of each link, the source of each picture.
QStringList indexPageTargets(const QString& html);

// The files the links and pictures of the page at `pagePath` lead to, each resolved as a browser does
// against the folder the page is in; an empty text for a target that is no local file.
QStringList linkedFiles(const QString& pagePath);
