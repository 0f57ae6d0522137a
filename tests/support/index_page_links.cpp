#include "support/index_page_links.h"

#include "support/extract_fixtures.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

QStringList indexPageTargets(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    QStringList targets;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor())
                targets << format.anchorHref();
            if (format.isImageFormat())
                targets << format.toImageFormat().name();
        }
    }
    return targets;
}

QStringList linkedFiles(const QString& pagePath)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(pagePath).absolutePath() + QLatin1Char('/'));
    QStringList files;
    for (const QString& target : indexPageTargets(QString::fromUtf8(fixtures::readWholeFile(pagePath))))
        files << folder.resolved(QUrl::fromEncoded(target.toLatin1(), QUrl::StrictMode)).toLocalFile();
    return files;
}
