// A printout, read back from its PDF file: the number of pages and the size of the first, in
// points.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>

namespace tarvo::test {

struct PdfPages {
    explicit PdfPages(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QString text = QString::fromLatin1(f.readAll());
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
        for (auto it = page.globalMatch(text); it.hasNext(); it.next())
            ++count;
        const auto m = box.match(text);
        if (m.hasMatch())
            size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    int count = 0;
    QSizeF size;
};

}  // namespace tarvo::test
