#pragma once

#include <QString>

namespace db {

// Text as the program compares it without regard to case: Unicode case
// folding, so that accented letters fold too ("ZOË" and "zoë", "Émile.doc"
// and "émile.doc" are one name), of the text's canonical form, so that an
// accented letter is one letter however it was typed ("é" as one character
// or as "e" and its accent, as file names from a Mac come). It gives the
// composed form (NFC). SQLite's own NOCASE folds only A to Z, so
// comparisons that must hold for every letter use this form, in the program
// and, through the database's folding function, in statements.
QString folded(const QString& text);

// The case folding alone, of the text as it stands: what folded() does to
// a text that is in canonical form already, or to a single character,
// whose case is all that matters where bytes are matched one character at
// a time.
QString caseFolded(const QString& text);

// The database's folding function: every connection the program opens knows
// `folded(x)`, which gives folded(x) for a text (NULL stays NULL, a number
// is taken as its text). Statements compare names with it on both sides:
//   ... WHERE folded(UserName) = folded('zoë')
//   ... GROUP BY folded(AttachmentsName)
// It lives only on the program's connections and never in the schema (no
// index, view or trigger names it), so that the sqlite3 shell and other
// tools still read and write the file.
inline constexpr const char* kFoldedFunction = "folded";

// The form in which names are filed under letters and put in order as
// users read them: leading blanks dropped, accents and other marks taken
// off, and the characters that show nothing (isDefaultIgnorable), then case
// folded as above, letters such as ß, æ or ø spelled out plainly.
// "Ábrahám" and "abraham", " olsen" and "Olsen", "Ad\u00ADler" (with a soft
// hyphen) and "Adler" have one form.
QString comparisonForm(const QString& text);

// Whether a character is one that a text shows nothing of unless a font
// chooses to: the soft hyphen, the joiners, the variation selectors, the
// combining grapheme joiner (U+034F), the bidirectional marks, the Hangul
// fillers, the tags and the code points kept for more of them (Unicode's
// Default_Ignorable_Code_Point). Two names that differ only by such
// characters read as one name.
bool isDefaultIgnorable(char32_t c);

// The text without its default-ignorable characters (isDefaultIgnorable).
QString withoutIgnorables(const QString& text);

// The text without its leading blanks (tabs and no-break spaces too).
QString withoutLeadingBlanks(const QString& text);

// The order of texts as users read them: by their comparison forms. Texts
// of one form are equal for this order ("Smith" and "smith"), so that the
// next term of a statement's order decides between them (a version, a
// date); digits, signs and the stored form of dates are their own
// comparison form, so numbers and dates written as text keep their order;
// numbers stored as numbers are not texts and keep theirs too.
//
// Every connection the program opens knows it as the collation `letters`,
// and every ORDER BY term of a statement in the Jet dialect is given it
// (translateJet), which also ends the clause with the terms compared as
// stored, so that a tie every term leaves is broken by the stored text
// ("Smith" before "smith") and the order never depends on the order rows
// were read in. Like the folding function it is never named in the schema.
inline constexpr const char* kLetterOrder = "letters";

} // namespace db
