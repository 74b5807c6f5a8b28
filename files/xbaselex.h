// xBase source as statements of tokens: the program text split into logical
// lines (";" at a line's end continues it, comments removed), each line cut
// into names, numbers, strings and operators. Only the reading of screen
// code needs it; nothing is evaluated here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pano {

enum class TokenKind { Name, Number, String, Operator, Macro };

struct Token {
  TokenKind kind;
  std::string text;     // a name upper-cased, a string's characters without
                        // its delimiters, an operator as written
  size_t from, to;      // its place in the statement's text
  bool closed = true;   // false for a string that has no closing delimiter
};

struct Statement {
  int line;             // 1-based number of its first physical line
  std::string text;     // the logical line, continuations joined by a blank
  std::vector<Token> tokens;
  bool comment = false;  // a whole-line comment: text holds it, no tokens
};

// The statements of a program's text (code page 437 bytes). A Ctrl-Z ends
// the text. Lines end with CR LF, a lone CR or a lone LF. Work is linear in
// the size of the text whatever the length of its lines. A byte marked in
// glyphOnly (a character decoded from UTF-8 whose code page 437 byte is a
// control) is a character: it ends no line and no text.
std::vector<Statement> XBASESTATEMENTS(const std::vector<uint8_t>& text,
                                       const std::vector<bool>& glyphOnly = {});

// The source text of tokens first..last (inclusive) of a statement.
std::string TOKENSOURCE(const Statement& s, size_t first, size_t last);

// Whether a name token is an xBase keyword, written in full or cut to at
// least four letters (PICT for PICTURE).
bool ISKEYWORD(const Token& t, const char* keyword);

}  // namespace pano
