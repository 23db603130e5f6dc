// Tokens of a .rc file: names, numbers, strings, punctuation and preprocessor lines.
#pragma once

#include <string>

enum RcTokenKind {
  RC_TOKEN_END,
  RC_TOKEN_NAME,
  RC_TOKEN_NUMBER,
  RC_TOKEN_STRING,
  RC_TOKEN_COMMA,
  RC_TOKEN_BEGIN,      // BEGIN or {
  RC_TOKEN_END_BLOCK,  // END or }
  RC_TOKEN_DIRECTIVE,  // a whole line starting with #, without the #
  RC_TOKEN_ERROR,
};

struct RcToken {
  RcTokenKind kind;
  std::string text;  // the name, the string's bytes, the directive line, or the error
  unsigned long number;
  int line;
};

struct RcLexer {
  const std::string* source;
  size_t position;
  int line;
};

void RcLexerInit(RcLexer* lexer, const std::string* source);
RcToken RcNextToken(RcLexer* lexer);
