#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

class QIODevice;

// Looking for a phrase in a file's bytes: the content search's scan.
//
// A file does not say how its text is encoded, so the phrase is looked for
// as every encoding in which people store text would write it: UTF-8,
// Windows' Western encoding (Windows-1252) and the system's own 8-bit
// encoding. Ignoring case, each character of the phrase stands for every
// character that the program's case folding (db::caseFolded()) takes to the
// same letter, each in each of its spellings: "café" finds "CAFÉ", "Café"
// and "café" written in UTF-8 or in Windows-1252 alike, and "s" also finds
// the long s "ſ".
namespace members::contentscan {

// Looks for `phrase` as a run of consecutive bytes in a file handed over
// page by page, in order, as it is read or written. An occurrence across two
// or more pages is found whole, yet no page is kept: only the last bytes
// handed over, one fewer than the longest spelling of the phrase has. Every
// occurrence counts, also one that begins inside an earlier partial match;
// an empty phrase is found in every file, the empty one included.
class Scanner {
public:
    Scanner(const QString& phrase, bool ignoreCase);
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
    // The most bytes an occurrence takes.
    qsizetype m_longest = 0;
    // The last bytes handed over, up to m_longest less one.
    QByteArray m_tail;
    bool m_found = false;
};

// Whether `phrase` occurs in what `file` gives from its current position to
// its end, as Scanner finds it. The file is read in pages and never held
// whole; reading stops at the first occurrence. A read error is thrown as
// db::Error.
bool contains(QIODevice& file, const QString& phrase, bool ignoreCase);

} // namespace members::contentscan
