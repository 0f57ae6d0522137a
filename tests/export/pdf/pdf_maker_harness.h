#pragma once

#include "base/log_sink.h"
#include "base/string_table.h"
#include "export/pdf/pdfMaker.h"
#include "export/pdf/report_fields.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/recording_pdf_document.h"

#include <QImage>
#include <QTemporaryDir>

// A maker over recording documents (or libharu's, with `real`), writing into a scratch folder.
struct PdfMakerHarness {
    explicit PdfMakerHarness(bool real = false)
        : maker({strings, dialogs, shell, log,
                 real ? std::function<std::unique_ptr<platform::PdfDocument>()>(platform::makeHaruPdfDocument)
                      : factory.maker()})
    {}

    // setUp on the scratch folder and a first page, as the builders start.
    platform::PdfDocument& begin(const PdfSetup& setup = {})
    {
        maker.setUp(folder.path(), setup);
        return maker.beginDocument();
    }

    const PdfRecording& recording() const { return factory.last(); }

    StringTable strings;
    platform::ScriptedDialogs dialogs;
    platform::RecordingShell shell;
    MemoryLogSink log;
    RecordingPdfFactory factory;
    QTemporaryDir folder;
    PdfMaker maker;
};

// A picture of one colour.
inline QImage filledPicture(int width, int height, QColor color = QColor(200, 30, 30))
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

inline TcontentRec contentRecord(const QString& number, const QString& originalName, const QString& modified,
                                 const QString& extension, const QString& external, const QString& internal,
                                 const QString& dimension, const QString& comment = {})
{
    TcontentRec entry;
    entry.texts[ContentField::number] = number;
    entry.texts[ContentField::originalName] = originalName;
    entry.texts[ContentField::modifiedDate] = modified;
    entry.texts[ContentField::fileExt] = extension;
    entry.texts[ContentField::externalFileRef] = external;
    entry.texts[ContentField::internalFileKey] = internal;
    entry.texts[ContentField::imageDimension] = dimension;
    entry.texts[ContentField::contentComment] = comment;
    return entry;
}

inline TsourceFileRec sourceRecord(const QString& path, const QString& name, const QString& size,
                                   const QString& version, const QString& thumbnails, const QString& dimension,
                                   const QString& system = {})
{
    TsourceFileRec source;
    source.texts[SourceField::filePath] = path;
    source.texts[SourceField::fileName] = name;
    source.texts[SourceField::size] = size;
    source.texts[SourceField::version] = version;
    source.texts[SourceField::thumbnails] = thumbnails;
    source.texts[SourceField::imageDimension] = dimension;
    source.texts[SourceField::system] = system;
    return source;
}
