// The .rc parser. Anything outside the subset is refused with its line rather than skipped, so
// a resource the program needs is never silently missing.
#include "tools/rc/rc_parse.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>

#include <map>
#include <set>

#include "base/file_read.h"
#include "base/utf8.h"
#include "platform/wm/resource_table.h"
#include "tools/rc/ico_decode.h"
#include "tools/rc/rc_lexer.h"

// A recursive-descent parser with one token of lookahead: token is the next one not yet consumed,
// and a parse function starts on its first token and leaves the one after its last. RcParseFile
// runs ParseStatement until the input ends; directives change the defines and the code page for
// what follows, while menus and icons are appended to resources once complete. ParseInclude runs a
// copy of the Parser over another file and then takes back part of its state. Functions return 1,
// or 0 after Fail has written the error, and callers pass that 0 straight up, so parsing ends at
// the first error.
struct Parser {
  RcLexer lexer;
  RcToken token;
  std::string path;
  std::string folder;
  int utf8;  // #pragma code_page(65001) seen
  std::map<std::string, unsigned long> defines;
  std::set<std::string> included;  // files included once already
  std::vector<std::string> searchFolders;
  RcResources* resources;
  std::string* error;
};

// Memory options of old resource statements: meaningless here, accepted as rc accepts them.
static const char* const kMemoryOptions[] = {"DISCARDABLE", "PRELOAD", "LOADONCALL",
                                             "MOVEABLE",    "FIXED",   "PURE",
                                             "IMPURE",      "SHARED",  "NONSHARED"};

// Returns 0 so that a caller can fail with one return statement. The path is that of the parser
// given, so an error inside an included file names that file and not the one including it.
static int Fail(Parser* parser, int line, const std::string& reason) {
  *parser->error = parser->path + ":" + std::to_string(line) + ": " + reason;
  return 0;
}

// A lexer error becomes a failure here, with the token's text as its reason, so the other
// functions need no case for RC_TOKEN_ERROR.
static int Advance(Parser* parser) {
  parser->token = RcNextToken(&parser->lexer);
  if (parser->token.kind == RC_TOKEN_ERROR)
    return Fail(parser, parser->token.line, parser->token.text);
  return 1;
}

// Keywords match in any case, but only as bare names: a quoted "MENUITEM" is a string token and
// does not match.
static int IsName(const RcToken* token, const char* name) {
  return token->kind == RC_TOKEN_NAME && strcasecmp(token->text.c_str(), name) == 0;
}

static int IsMemoryOption(const RcToken* token) {
  for (const char* option : kMemoryOptions) {
    if (IsName(token, option)) return 1;
  }
  return 0;
}

static int IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    size_t length = Utf8CharacterLength(text.data() + i, text.size() - i, nullptr);
    // A length of 0 must end the loop, since i would otherwise stand still.
    if (length == 0) return 0;
    i += length;
  }
  return 1;
}

static int IsAscii(const std::string& text) {
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative, so without the cast this test would
    // miss them.
    if (static_cast<unsigned char>(c) >= 0x80) return 0;
  }
  return 1;
}

// A string of menu text: its bytes must be what the code page says.
static int TakeText(Parser* parser, std::string* text) {
  if (parser->token.kind != RC_TOKEN_STRING)
    return Fail(parser, parser->token.line, "text expected");
  if (!IsAscii(parser->token.text)) {
    if (!parser->utf8) {
      return Fail(parser, parser->token.line, "non-ASCII text needs #pragma code_page(65001)");
    }
    if (!IsValidUtf8(parser->token.text))
      return Fail(parser, parser->token.line, "text is not valid UTF-8");
  }
  *text = parser->token.text;
  return Advance(parser);
}

// Takes a literal or a #define'd name. Defined names are looked up in their exact case, unlike
// keywords.
static int TakeNumber(Parser* parser, unsigned* value) {
  if (parser->token.kind == RC_TOKEN_NUMBER) {
    *value = static_cast<unsigned>(parser->token.number);
  } else if (parser->token.kind == RC_TOKEN_NAME && parser->defines.count(parser->token.text)) {
    *value = static_cast<unsigned>(parser->defines[parser->token.text]);
  } else {
    return Fail(parser, parser->token.line, "number expected");
  }
  return Advance(parser);
}

// Declared ahead because ParsePopup and ParseItems call each other, which is how popups nest.
static int ParseItems(Parser* parser, std::vector<RcItem>* items);

// MENUITEM "text", id [, CHECKED]   or   MENUITEM SEPARATOR
static int ParseMenuItem(Parser* parser, RcItem* item) {
  if (!Advance(parser)) return 0;
  if (IsName(&parser->token, "SEPARATOR")) {
    // A separator keeps the empty text and the id 0 that ParseItems gave it.
    item->flags = RC_ITEM_SEPARATOR;
    return Advance(parser);
  }
  if (!TakeText(parser, &item->text)) return 0;
  if (parser->token.kind == RC_TOKEN_COMMA && !Advance(parser)) return 0;
  if (!TakeNumber(parser, &item->id)) return 0;
  // Nothing marks the end of an item, so the options run until a token that cannot be one: END, or
  // the MENUITEM or POPUP of the next item. For "Grid", 5, CHECKED followed by END, the loop skips
  // the comma, sets the flag, skips past CHECKED and returns on END.
  for (;;) {
    if (parser->token.kind == RC_TOKEN_COMMA) {
      if (!Advance(parser)) return 0;
    } else if (IsName(&parser->token, "CHECKED")) {
      item->flags |= RC_ITEM_CHECKED;
      if (!Advance(parser)) return 0;
    } else if (parser->token.kind == RC_TOKEN_NAME && !IsName(&parser->token, "MENUITEM") &&
               !IsName(&parser->token, "POPUP")) {
      return Fail(parser, parser->token.line,
                  "menu item option " + parser->token.text + " is not supported");
    } else {
      return 1;
    }
  }
}

// POPUP "text" BEGIN items END
static int ParsePopup(Parser* parser, RcItem* item) {
  item->flags = RC_ITEM_POPUP;
  if (!Advance(parser) || !TakeText(parser, &item->text)) return 0;
  return ParseItems(parser, &item->items);
}

static int ParseItems(Parser* parser, std::vector<RcItem>* items) {
  if (parser->token.kind != RC_TOKEN_BEGIN)
    return Fail(parser, parser->token.line, "BEGIN expected");
  if (!Advance(parser)) return 0;
  // The end of the file is not END_BLOCK and falls to the error below, so an unclosed block is
  // reported instead of looping.
  while (parser->token.kind != RC_TOKEN_END_BLOCK) {
    // The zeros matter: ParseMenuItem adds CHECKED to flags with |=, and popups never set an id.
    RcItem item = {"", 0, 0, {}};
    if (IsName(&parser->token, "MENUITEM")) {
      if (!ParseMenuItem(parser, &item)) return 0;
    } else if (IsName(&parser->token, "POPUP")) {
      if (!ParsePopup(parser, &item)) return 0;
    } else {
      return Fail(parser, parser->token.line, "MENUITEM, POPUP or END expected");
    }
    items->push_back(item);
  }
  return Advance(parser);
}

static int ReadFile(const std::string& path, std::string* text) {
  std::vector<unsigned char> bytes;
  if (!FileReadBytes(path.c_str(), &bytes)) return 0;
  // Appends, so callers pass an empty string.
  text->append(bytes.begin(), bytes.end());
  return 1;
}

static int FileExists(const std::string& path) {
  FILE* file = fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  fclose(file);
  return 1;
}

// name as it is when absolute; else beside the .rc file, or in the first search folder that
// holds it.
static std::string FindInput(const Parser* parser, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  // folder is empty or ends in a slash, so the name joins on directly; search folders get a slash
  // added below.
  std::string beside = parser->folder + name;
  if (FileExists(beside)) return beside;
  for (const std::string& folder : parser->searchFolders) {
    std::string found = folder + "/" + name;
    if (FileExists(found)) return found;
  }
  // Found nowhere: the path beside the .rc file is returned anyway, so that the read fails and the
  // error names a definite place.
  return beside;
}

static int ParseIcon(Parser* parser, const std::string& name, int line) {
  if (parser->token.kind != RC_TOKEN_STRING)
    return Fail(parser, parser->token.line, "icon file name expected");
  std::string file = FindInput(parser, parser->token.text);
  std::string bytes;
  if (!ReadFile(file, &bytes)) return Fail(parser, line, "cannot read " + file);
  // Recorded before decoding, so the list also holds an icon that was read but then refused.
  parser->resources->inputs.push_back(file);
  RcIconResource icon;
  icon.name = name;
  std::string reason;
  if (!IcoDecode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &icon,
                 &reason)) {
    return Fail(parser, line, file + ": " + reason);
  }
  parser->resources->icons.push_back(icon);
  return Advance(parser);
}

static int ParseStatement(Parser* parser);

// Parses the statements of the file at path in place of the #include line: a header of #define
// lines shared with C++ code, typically. Each file is read once, as with #pragma once.
static int ParseInclude(Parser* parser, const std::string& name, int line) {
  // name has at least one character, as the sscanf pattern in ParseDirective matches no empty one.
  // Search folders are not tried here; they serve icons only.
  std::string path = name[0] == '/' ? name : parser->folder + name;
  // The path goes in before the file is read, so headers that include each other end here instead
  // of recursing forever.
  if (!parser->included.insert(path).second) return 1;
  std::string source;
  if (!ReadFile(path, &source)) return Fail(parser, line, "cannot read " + path);
  parser->resources->inputs.push_back(path);
  // The copy starts with the defines, code page and included set so far, and shares the resources
  // and error pointers, so what it adds reaches the same result.
  Parser inner = *parser;
  inner.path = path;
  size_t slash = path.rfind('/');
  inner.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  // The copied lexer and token still belong to the including file; both are replaced before the
  // first statement is parsed.
  RcLexerInit(&inner.lexer, &source);
  if (!Advance(&inner)) return 0;
  while (inner.token.kind != RC_TOKEN_END) {
    if (!ParseStatement(&inner)) return 0;
  }
  // Defines and the included set go back to the including file. utf8 does not, so a code page set
  // in an included file holds for that file and those it includes.
  parser->defines = inner.defines;
  parser->included = inner.included;
  return 1;
}

// #pragma code_page(N), #pragma once, #define NAME number, #include "file"; nothing else.
static int ParseDirective(Parser* parser) {
  const RcToken directive = parser->token;
  char word[32] = "";
  char name[128] = "";
  unsigned long value = 0;
  char extra = 0;
  char file[256] = "";
  char second[32] = "";
  int words = sscanf(directive.text.c_str(), " %31s %31s %c", word, second, &extra);
  if (words == 2 && strcmp(word, "pragma") == 0 && strcmp(second, "once") == 0) {
    // Every included file is read once anyway.
  } else if (sscanf(directive.text.c_str(), " include \"%255[^\"]\" %c", file, &extra) == 1) {
    if (!ParseInclude(parser, file, directive.line)) return 0;
  } else if (sscanf(directive.text.c_str(), " pragma code_page ( %lu ) %c", &value, &extra) == 1) {
    if (value != 65001)
      return Fail(parser, directive.line, "only code page 65001 (UTF-8) is supported");
    parser->utf8 = 1;
  } else if (sscanf(directive.text.c_str(), " define %127s %lu %c", name, &value, &extra) == 2 ||
             sscanf(directive.text.c_str(), " define %127s 0x%lx %c", name, &value, &extra) == 2) {
    parser->defines[name] = value;
  } else {
    sscanf(directive.text.c_str(), " %31s", word);
    return Fail(parser, directive.line, std::string("directive #") + word + " is not supported");
  }
  // The next token is read only after the directive has taken effect, included statements and all.
  return Advance(parser);
}

static int ParseStatement(Parser* parser) {
  RcToken first = parser->token;
  if (first.kind == RC_TOKEN_DIRECTIVE) return ParseDirective(parser);
  if (IsName(&first, "LANGUAGE")) {
    // Both numbers are read to check the syntax, then dropped.
    unsigned language, sublanguage;
    if (!Advance(parser) || !TakeNumber(parser, &language)) return 0;
    if (parser->token.kind != RC_TOKEN_COMMA)
      return Fail(parser, parser->token.line, "comma expected");
    return Advance(parser) && TakeNumber(parser, &sublanguage);
  }
  std::string name;
  if (first.kind == RC_TOKEN_NAME || first.kind == RC_TOKEN_STRING) {
    // The name is kept as written, even when a #define gives it a number.
    name = first.text;
  } else if (first.kind == RC_TOKEN_NUMBER) {
    // A numeric name is marked with #: 7 becomes "#7".
    name = "#" + std::to_string(first.number);
  } else {
    return Fail(parser, first.line, "resource name expected");
  }
  if (!Advance(parser)) return 0;
  RcToken type = parser->token;
  if (type.kind != RC_TOKEN_NAME) return Fail(parser, type.line, "resource type expected");
  if (!Advance(parser)) return 0;
  while (IsMemoryOption(&parser->token)) {
    if (!Advance(parser)) return 0;
  }
  if (IsName(&type, "MENU")) {
    RcMenuResource menu;
    menu.name = name;
    if (!ParseItems(parser, &menu.items)) return 0;
    parser->resources->menus.push_back(menu);
    return 1;
  }
  if (IsName(&type, "ICON")) return ParseIcon(parser, name, type.line);
  return Fail(parser, type.line, "resource type " + type.text + " is not supported");
}

int RcParseFile(const std::string& path, const std::vector<std::string>& searchFolders,
                RcResources* resources, std::string* error) {
  std::string source;
  // There is no Parser yet, so this error has no line number.
  if (!ReadFile(path, &source)) {
    *error = path + ": cannot read";
    return 0;
  }
  resources->inputs.push_back(path);
  Parser parser;
  parser.path = path;
  size_t slash = path.rfind('/');
  // "res/app.rc" gives "res/", and "app.rc" gives an empty folder, meaning the current one.
  parser.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  parser.utf8 = 0;
  parser.searchFolders = searchFolders;
  parser.resources = resources;
  parser.error = error;
  RcLexerInit(&parser.lexer, &source);
  if (!Advance(&parser)) return 0;
  while (parser.token.kind != RC_TOKEN_END) {
    if (!ParseStatement(&parser)) return 0;
  }
  return 1;
}
