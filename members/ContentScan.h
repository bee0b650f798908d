#pragma once

#include <QByteArray>

class QIODevice;

// Looking for a phrase in a file's bytes: the content search's scan.
namespace members::contentscan {

// The bytes with every letter that the system's 8-bit encoding writes as
// one byte turned into upper case, byte for byte: ASCII letters always, and
// on a single-byte code page its accented letters too.
QByteArray upperCased(const QByteArray& bytes);

// Whether `phrase` occurs as a run of consecutive bytes in what `file`
// gives from its current position to its end. With `ignoreCase`, bytes are
// compared as upperCased() turns them. Every occurrence counts, also one
// that begins inside an earlier partial match; an empty phrase is found in
// every file, the empty one included.
//
// The file is read in pages and never held whole; reading stops at the
// first occurrence. A read error is thrown as db::Error.
bool contains(QIODevice& file, const QByteArray& phrase, bool ignoreCase);

} // namespace members::contentscan
