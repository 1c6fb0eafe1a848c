// The filter. It masks, each in one pass over the characters of a text:
//
//   key, sign, value             PWD=x,USER=bob            -> PWD=******,USER=bob
//   in quotes or brackets        "pwd": {"a": "x"}, "b"    -> "pwd": ******, "b"
//   to the end of a text that    sh 'PWD=x y' z            -> sh 'PWD=******' z
//     begins with the key
//   option and value             login --password x -v     -> login --password ****** -v
//   block after the fifth colon  ACT-USER:NE1:bob:7::x;    -> ACT-USER:NE1:bob:7::******;
//   element                      <pwd type="a">x y</pwd>   -> <pwd type="a">******</pwd>
//   address                      ftp://bob:x@host/a        -> ftp://bob:******@host/a

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "filter_text.h"
#include "filter_values.h"
#include "platform/ns_util.h"

namespace LOG_FILTER {
namespace {

void AddSecret(const FilterText& text, size_t start, size_t end, Secrets& secrets) {
  if (end > start) secrets.emplace_back(text[start].at, text[end].at);
}

size_t AfterName(const FilterText& text, size_t i) {
  while (IsName(text.At(i)))
    ++i;
  return i;
}

// The position of the ">" of <![CDATA[x<y]]>, else of the last character.
size_t CharacterDataEnd(const FilterText& text, size_t i) {
  while (i + 1 < text.End() && !(text.At(i) == '>' && text.At(i - 1) == ']' && text.At(i - 2) == ']'))
    ++i;
  return i;
}

// From the content of an element to its end tag, which must be written like its start tag: with "<" or with "&lt;".
size_t ElementEnd(const FilterText& text, size_t i, size_t bytes) {
  for (size_t depth = 1; i < text.End(); ++i) {
    if (text.At(i) == '<' && text.Bytes(i) != bytes) continue;
    if (text.At(i) == '<' && text.At(i + 1) == '!') i = CharacterDataEnd(text, i);
    const char c = text.At(i), next = text.At(i + 1);
    if (c == '<' && IsWord(next)) ++depth;
    if (c == '/' && next == '>') --depth;
    if (c == '<' && next == '/' && --depth == 0) return i;
  }
  return i;
}

// For each spelling of tags: the last end tag of a key, and the end of the last element found.
struct Elements {
  size_t lastEndTag = 0;
  size_t end = 0;
};

// "login <user> <password> [x]" has no end tag and no value; an element that is never closed extends to the end.
void FindElements(const FilterText& text, Secrets& secrets) {
  std::map<size_t, Elements> elements;
  for (size_t i = 1; i < text.End(); ++i) {
    if (text.At(i) == '<' && text.At(i + 1) == '/' && text.IsKey(AfterName(text, i + 2)))
      elements[text.Bytes(i)].lastEndTag = i;
  }
  for (size_t i = 1; i < text.End(); ++i) {
    if (text.At(i) != '<') continue;
    const size_t bytes = text.Bytes(i);
    size_t start = AfterName(text, i + 1);
    if (!text.IsKey(start)) continue;
    while (start < text.End() && !IsOneOf(text.At(start), "<>"))
      ++start;
    i = start - 1;
    if (text.At(start) != '>' || text.At(i) == '/') continue;
    auto& [lastEndTag, end] = elements[bytes];
    const bool isContent = IsWord(text.At(++start)) || (text.At(start) == '<' && text.At(start + 1) == '!');
    if (start < end || (start > lastEndTag && !isContent)) continue;
    end = ElementEnd(text, start, bytes);
    AddSecret(text, start, end, secrets);
  }
}

bool EndsAddress(const FilterText& text, size_t i) {
  if (KindOf(text[i].quote) == SINGLE) return IsWhite(text.At(i + 1)) || IsOneOf(text.At(i + 1), ",;:)]}>&|\"");
  return text.IsQuote(i) || IsWhite(text.At(i)) || IsOneOf(text.At(i), "<>");
}

// From the position after "//" to the end. The password ends at the last "@" before "/", "?" or "#". It may contain
// these unless it looks like a port: http://10.0.0.7:8080/a@b has none.
size_t FindPassword(const FilterText& text, size_t i, Secrets& secrets) {
  size_t password = NONE, end = 0;
  bool isPort = true;
  for (; !EndsAddress(text, i); ++i) {
    const char c = text.At(i);
    if (IsOneOf(c, "/?#") && (isPort || end > 0)) break;
    if (password == NONE && c == '[') break;
    if (password != NONE && c == '@') end = i;
    if (password != NONE && (c < '0' || c > '9')) isPort = false;
    if (password == NONE && c == ':') password = i + 1;
  }
  if (password < end) AddSecret(text, password, end, secrets);
  return i;
}

void FindAddresses(const FilterText& text, Secrets& secrets) {
  for (size_t i = 3; i < text.End(); ++i) {
    if (text.At(i - 3) == ':' && text.At(i - 2) == '/' && text.At(i - 1) == '/') i = FindPassword(text, i, secrets);
  }
}

Secrets FindSecrets(const std::string& bytes) {
  const FilterText text(bytes);
  Secrets secrets;
  FindValues(text, false, secrets);
  if (bytes.find('<') != std::string::npos) FindValues(text, true, secrets);
  FindElements(text, secrets);
  FindAddresses(text, secrets);
  std::sort(secrets.begin(), secrets.end());
  return secrets;
}

std::string Masked(const std::string& text, const Secrets& secrets) {
  std::string masked;
  size_t end = 0;
  for (const auto& [start, secretEnd] : secrets) {
    if (start > end || masked.empty()) masked.append(text, end, start - end).append("******");
    end = std::max(end, secretEnd);
  }
  return masked.append(text, end);
}

}  // namespace
}  // namespace LOG_FILTER

namespace NS_UTIL {

CDCLogFilter* CDCLogFilter::getInstance() {
  static CDCLogFilter filter;
  return &filter;
}

// A masked part may have contained quotes, so the rest may be read differently afterwards. A text that keeps changing
// is masked from its first secret on.
void CDCLogFilter::replaceAllSensInfo(std::string& text) {
  constexpr int PASSES = 8;
  for (int i = 0; i <= PASSES; ++i) {
    LOG_FILTER::Secrets secrets = LOG_FILTER::FindSecrets(text);
    if (secrets.empty()) return;
    if (i == PASSES) secrets = {{secrets.front().first, text.size()}};
    std::string masked = LOG_FILTER::Masked(text, secrets);
    if (masked == text) return;
    text = std::move(masked);
  }
}

}  // namespace NS_UTIL
