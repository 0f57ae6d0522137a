#include "support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

bool pdfToolAvailable(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolRun runPdfTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QMap<QString, QString> pdfInfo(const QString& path, int lastPage)
{
    QStringList arguments;
    if (lastPage > 0)
        arguments << QStringLiteral("-f") << QStringLiteral("1") << QStringLiteral("-l") << QString::number(lastPage);
    arguments << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path;
    QMap<QString, QString> info;
    const ToolRun run = runPdfTool(QStringLiteral("pdfinfo"), arguments);
    for (const QString& line : run.out.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon).simplified(), line.mid(colon + 1).trimmed());
    }
    return info;
}

QString pdfText(const QString& path)
{
    return runPdfTool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")})
        .out;
}

QString pdfComplaints(const QString& path, const QString& password)
{
    QTemporaryDir folder;
    QStringList poppler;
    if (!password.isEmpty())
        poppler << QStringLiteral("-upw") << password;
    QString complaints =
        runPdfTool(QStringLiteral("pdftotext"), poppler + QStringList{path, folder.filePath("text")}).err;
    complaints +=
        runPdfTool(QStringLiteral("pdftoppm"), poppler + QStringList{"-r", "10", "-png", path, folder.filePath("page")})
            .err;
    QStringList check{QStringLiteral("--check")};
    if (!password.isEmpty())
        check << QStringLiteral("--password=") + password;
    const ToolRun checked = runPdfTool(QStringLiteral("qpdf"), check << path);
    if (checked.exitCode != 0)
        complaints += QStringLiteral("qpdf --check exit %1: ").arg(checked.exitCode) + checked.out + checked.err;
    return complaints;
}

QList<QByteArray> pdfImageStreams(const QString& path)
{
    QTemporaryDir folder;
    runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-j"), path, folder.filePath(QStringLiteral("image"))});
    QList<QByteArray> streams;
    const QStringList names = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            streams << file.readAll();
    }
    return streams;
}

QByteArray pdfObjects(const QString& path)
{
    QTemporaryDir folder;
    const QString out = folder.filePath(QStringLiteral("objects.pdf"));
    runPdfTool(QStringLiteral("qpdf"),
               {QStringLiteral("--qdf"), QStringLiteral("--object-streams=disable"), path, out});
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
