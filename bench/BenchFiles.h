#pragma once

// The file that the benchmarks which store files store.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <algorithm>

namespace bench {

// A file of `size` random bytes, the same bytes on every run.
inline void writeSource(const QString& path, qint64 size)
{
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    QRandomGenerator generator(4711);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += chunk.size()) {
        generator.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
        out.write(chunk.constData(), std::min<qint64>(chunk.size(), size - done));
    }
}

} // namespace bench
