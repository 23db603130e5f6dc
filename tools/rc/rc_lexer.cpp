// The .rc lexer: C comments, C-style strings where "" is a quote, decimal and 0x hex numbers
// (with an optional L suffix) up to 0xFFFF, BEGIN/END or braces.
#include "tools/rc/rc_lexer.h"

#include <ctype.h>
#include <stdlib.h>
#include <strings.h>

// Cuts the source text into tokens, one for each call of RcNextToken, which skips blanks and
// comments and then chooses the kind of token by its first character. The lexer's position and
// line are the only state carried between calls, and RcLexerInit must set them first. The source
// is kept by pointer, so the string must outlive the lexer. Errors come back as tokens with the
// message in their text, and the lexer does not skip ahead to recover, so a caller should stop at
// the first.
void RcLexerInit(RcLexer* lexer, const std::string* source) {
  lexer->source = source;
  lexer->position = 0;
  lexer->line = 1;
}

// Gives -1 past the end, which ends the scanning loops without separate length checks. The cast
// keeps a byte such as 0xFF apart from -1 and within the range the ctype calls accept.
static int Peek(const RcLexer* lexer, size_t ahead) {
  size_t at = lexer->position + ahead;
  return at < lexer->source->size() ? static_cast<unsigned char>((*lexer->source)[at]) : -1;
}

// Skips blanks and comments; a line break is kept track of for the messages.
static void SkipSpace(RcLexer* lexer) {
  for (;;) {
    int c = Peek(lexer, 0);
    // A // comment stops before its line break, so the break is counted here.
    if (c == '\n') {
      lexer->line++;
      lexer->position++;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      lexer->position++;
    } else if (c == '/' && Peek(lexer, 1) == '/') {
      while (Peek(lexer, 0) != -1 && Peek(lexer, 0) != '\n') lexer->position++;
    } else if (c == '/' && Peek(lexer, 1) == '*') {
      lexer->position += 2;
      while (Peek(lexer, 0) != -1 && !(Peek(lexer, 0) == '*' && Peek(lexer, 1) == '/')) {
        if (Peek(lexer, 0) == '\n') lexer->line++;
        lexer->position++;
      }
      // In a comment that is never closed this moves position beyond the end, where Peek still
      // gives -1.
      lexer->position += 2;
    } else {
      return;
    }
  }
}

static RcToken Token(RcTokenKind kind, int line) {
  RcToken token;
  token.kind = kind;
  token.number = 0;
  token.line = line;
  return token;
}

static RcToken Error(int line, const char* message) {
  RcToken token = Token(RC_TOKEN_ERROR, line);
  token.text = message;
  return token;
}

static const struct {
  char escape;
  char value;
} kEscapes[] = {{'n', '\n'}, {'t', '\t'}, {'\\', '\\'}, {'"', '"'}, {'a', '\a'}, {'r', '\r'}};

// Expects position at the opening quote. Errors carry the line the string began on.
static RcToken ReadString(RcLexer* lexer) {
  RcToken token = Token(RC_TOKEN_STRING, lexer->line);
  lexer->position++;
  for (;;) {
    int c = Peek(lexer, 0);
    if (c == -1 || c == '\n') return Error(token.line, "unterminated string");
    lexer->position++;
    if (c == '"') {
      // A quote right after a quote stands for one in the text, so "a""b" gives a"b; any other
      // character ends the string.
      if (Peek(lexer, 0) != '"') return token;
      lexer->position++;
      token.text += '"';
    } else if (c == '\\') {
      int escape = Peek(lexer, 0);
      size_t i = 0;
      while (i < sizeof kEscapes / sizeof kEscapes[0] && kEscapes[i].escape != escape) i++;
      // A backslash at the end of the source or line also lands here, since neither -1 nor a line
      // break is in the table.
      if (i == sizeof kEscapes / sizeof kEscapes[0]) {
        return Error(token.line, "unsupported escape in string");
      }
      lexer->position++;
      token.text += kEscapes[i].value;
    } else {
      token.text += static_cast<char>(c);
    }
  }
}

RcToken RcNextToken(RcLexer* lexer) {
  SkipSpace(lexer);
  int c = Peek(lexer, 0);
  int line = lexer->line;
  // Position stays put, so further calls give the end token again.
  if (c == -1) return Token(RC_TOKEN_END, line);
  if (c == '"') return ReadString(lexer);
  if (c == ',' || c == '{' || c == '}') {
    lexer->position++;
    return Token(c == ',' ? RC_TOKEN_COMMA : c == '{' ? RC_TOKEN_BEGIN : RC_TOKEN_END_BLOCK, line);
  }
  // Taken wherever a token may start, not just at the start of a line. The text runs to the line
  // break, including any comment on the way.
  if (c == '#') {
    RcToken token = Token(RC_TOKEN_DIRECTIVE, line);
    lexer->position++;
    while (Peek(lexer, 0) != -1 && Peek(lexer, 0) != '\n') {
      token.text += static_cast<char>(Peek(lexer, 0));
      lexer->position++;
    }
    return token;
  }
  size_t start = lexer->position;
  if (isdigit(c)) {
    while (isalnum(Peek(lexer, 0))) lexer->position++;
    std::string digits = lexer->source->substr(start, lexer->position - start);
    // The loop above takes letters too, so 12ab is refused as one bad number instead of being
    // split into 12 and ab. One L is dropped: 0x10L gives 16.
    if (!digits.empty() && (digits.back() == 'L' || digits.back() == 'l')) digits.pop_back();
    char* end = nullptr;
    RcToken token = Token(RC_TOKEN_NUMBER, line);
    // A leading 0 alone does not mean octal: 010 is 10. A bare 0x is read as decimal, stops at the
    // x and is refused.
    int hex = digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
    token.number = strtoul(digits.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (*end != '\0' || token.number > 0xFFFF) return Error(line, "bad number");
    return token;
  }
  if (isalpha(c) || c == '_') {
    while (isalnum(Peek(lexer, 0)) || Peek(lexer, 0) == '_') lexer->position++;
    RcToken token = Token(RC_TOKEN_NAME, line);
    token.text = lexer->source->substr(start, lexer->position - start);
    // The whole word is compared, in any case, so Begin acts as { but BEGINNING stays a name.
    if (strcasecmp(token.text.c_str(), "BEGIN") == 0) token.kind = RC_TOKEN_BEGIN;
    if (strcasecmp(token.text.c_str(), "END") == 0) token.kind = RC_TOKEN_END_BLOCK;
    return token;
  }
  return Error(line, "unexpected character");
}
