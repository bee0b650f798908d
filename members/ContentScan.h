#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class QIODevice;

// Looking for a phrase in a file's bytes: the content search's scan.
namespace members::contentscan {

// The bytes with every letter that the system's 8-bit encoding writes as
// one byte turned into upper case, byte for byte: ASCII letters always, and
// on a single-byte code page its accented letters too.
QByteArray upperCased(const QByteArray& bytes);

// Looks for `phrase` as a run of consecutive bytes in a file handed over
// page by page, in order, as it is read or written. An occurrence across two
// or more pages is found whole, yet no page is kept: only the last bytes
// handed over, one fewer than the phrase has. With `ignoreCase`, bytes are
// compared as upperCased() turns them. Every occurrence counts, also one
// that begins inside an earlier partial match; an empty phrase is found in
// every file, the empty one included.
class Scanner {
public:
    Scanner(const QByteArray& phrase, bool ignoreCase);
    ~Scanner();
    Scanner(const Scanner&) = delete;
    Scanner& operator=(const Scanner&) = delete;

    // The next page of the file; pages after the first occurrence are passed over.
    void feed(QByteArrayView page);
    // Whether the pages so far hold the phrase.
    bool found() const { return m_found; }

private:
    class Finder;
    std::unique_ptr<const Finder> m_finder;
    qsizetype m_length = 0;
    // The last bytes handed over, up to the phrase's length less one.
    QByteArray m_tail;
    bool m_found = false;
};

// Whether `phrase` occurs in what `file` gives from its current position to
// its end, as Scanner finds it. The file is read in pages and never held
// whole; reading stops at the first occurrence. A read error is thrown as
// db::Error.
bool contains(QIODevice& file, const QByteArray& phrase, bool ignoreCase);

} // namespace members::contentscan
