#pragma once

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <utility>

namespace testing_support {

// A mount for one test case: a small disk over a folder, or a file bound
// over another. It is undone when it goes out of scope, however the case
// ends, so that a failed assertion leaves no mount behind. Mounting needs
// rights a test may not have (a container, a user that is not root): then
// mounted() is false and why() says what the system answered.
class ScopedMount {
public:
    // A tmpfs of `size` ("64k") over the folder `at`.
    static ScopedMount smallDisk(const QString& at, const char* size)
    {
        const QByteArray options = QByteArray("size=") + size;
        return ScopedMount(at, ::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, options.constData()));
    }
    // The file or folder `from` seen at `at`.
    static ScopedMount bind(const QString& from, const QString& at)
    {
        return ScopedMount(
            at, ::mount(QFile::encodeName(from).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND, nullptr));
    }

    ScopedMount(ScopedMount&& other) noexcept
        : m_at(std::move(other.m_at)), m_mounted(std::exchange(other.m_mounted, false)), m_why(std::move(other.m_why))
    {
    }
    ScopedMount& operator=(ScopedMount&&) = delete;
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;
    ~ScopedMount() { unmount(); }

    bool mounted() const { return m_mounted; }
    // Why nothing was mounted: "mounting at /tmp/x is not allowed here
    // (Operation not permitted)".
    QString why() const { return m_why; }

    void unmount()
    {
        if (m_mounted) ::umount(QFile::encodeName(m_at).constData());
        m_mounted = false;
    }

private:
    ScopedMount(QString at, int result) : m_at(std::move(at)), m_mounted(result == 0)
    {
        if (!m_mounted) {
            m_why = QStringLiteral("mounting at %1 is not allowed here (%2)")
                        .arg(m_at, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }

    QString m_at;
    bool m_mounted;
    QString m_why;
};

} // namespace testing_support
#endif
