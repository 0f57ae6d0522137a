#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Runs the command-line PDF tools (poppler-utils, qpdf) on written documents.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

bool pdfToolAvailable(const QString& program);
ToolRun runPdfTool(const QString& program, const QStringList& arguments);

// pdfinfo's "Key: value" lines (with "-f 1 -l N", the per-page lines too, e.g. "Page    2 size").
QMap<QString, QString> pdfInfo(const QString& path, int lastPage = 0);

// The document's text as pdftotext gives it in reading order.
QString pdfText(const QString& path);

// What the tools hold against a document: the warnings of pdftotext and of pdftoppm drawing every page,
// and the findings of qpdf --check. Empty for a clean document.
QString pdfComplaints(const QString& path, const QString& password = {});

// The pictures' data as pdfimages -j writes them (JPEG streams byte for byte), in the order of the pages.
QList<QByteArray> pdfImageStreams(const QString& path);

// The uncompressed object text of a document (qpdf --qdf), for looking at annotations.
QByteArray pdfObjects(const QString& path);
