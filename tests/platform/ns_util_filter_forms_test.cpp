#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "filtered.h"
#include "secret_texts.h"

namespace VARNEL_TEST {
namespace {

TEST(LogFilterForms, QuotedValueThatEndsInAKey) {
  ExpectMasked({
      {R"(LGI:PROMPT="Enter password:",PWD="hunter2";)", R"(LGI:PROMPT="Enter password:",PWD="******";)"},
      {R"(<u prompt="password:" pwd="hunter2"/>)", R"(<u prompt="password:" pwd="******"/>)"},
      {R"(--prompt="password: " --pwd="hunter2")", R"(--prompt="password: " --pwd="******")"},
      {R"(prompt='Password:' pwd='hunter2')", R"(prompt='Password:' pwd='******')"},
      {R"({"cmd":"LGI:PROMPT=\"Password:\",PWD=\"hunter2\";"})",
       R"({"cmd":"LGI:PROMPT=\"Password:\",PWD=\"******\";"})"},
      {R"({"a":"token =","PWD":"hunter 2"})", R"({"a":"token =","PWD":"******"})"},
      {R"({"a":"pwd='","PWD":"hunter 2"})", R"({"a":"pwd='******","PWD":"******"})"},
      {R"({"password: ":"hunter 2","b":1})", R"({"password: ":"******","b":1})"},
  });
}

TEST(LogFilterForms, SignsOfTwoCharacters) {
  for (const char* sign : {":=", "==", "=>", "= =", ": =", "::=", "= ="}) {
    EXPECT_EQ(Filtered(std::string("password ") + sign + " hunter2 x"), std::string("password ") + sign + " ****** x");
    EXPECT_EQ(Filtered(std::string("PWD") + sign + "'hunter 2' x"), std::string("PWD") + sign + "'******' x");
  }
}

TEST(LogFilterForms, LineEndsBetweenKeyAndValue) {
  ExpectMasked({
      {"{\"password\":\n\"hunter 2\"}", "{\"password\":\n\"******\"}"},
      {"{\n \"password\": \r\n \"hunter 2\"\n}", "{\n \"password\": \r\n \"******\"\n}"},
      {"{\"pwd\"\n:\n1,\"x\":2}", "{\"pwd\"\n:\n******,\"x\":2}"},
      {"PWD=\n   \"hunter 2\"", "PWD=\n   \"******\""},
      {"PWD\n=\n[1, 2] x", "PWD\n=\n****** x"},
      {R"("{\n \"password\":\n \"hunter 2\"\n}")", R"("{\n \"password\":\n \"******\"\n}")"},
  });
}

TEST(LogFilterForms, ValuesInBrackets) {
  ExpectMasked({
      {R"({"password": {"value": "hunter 2"}})", R"({"password": ******})"},
      {R"({"password": [ "hunter 2" ], "x": 1})", R"({"password": ******, "x": 1})"},
      {R"(password=("a hunter2") x)", "password=****** x"},
      {R"({"password": [ "hunter2" ]})", R"({"password": ******})"},
      {R"(password=[(a), {")]}"}, b] x)", "password=****** x"},
      {R"(password=(a)hunter2 x)", "password=****** x"},
      {"password: (hunter 2; x", "password: ******"},
      {R"({"a":"password: (","file":"/a"})", R"({"a":"password: ******","file":"/a"})"},
  });
}

TEST(LogFilterForms, TextThatBeginsWithTheKey) {
  ExpectMasked({
      {"arg='PWD=hunter2 XY9' x", "arg='PWD=******' x"},
      {R"(["--db.password=a, b \"c\" d", "x"])", R"(["--db.password=******", "x"])"},
      {R"(["--password hunter 2", "x"])", R"(["--password ******", "x"])"},
      {R"('password: ' x)", "'password: ' x"},
  });
}

TEST(LogFilterForms, QuotesOfOtherKinds) {
  ExpectMasked({
      {R"(PWD=\'hunter2 XY9\' x)", R"(PWD=\'******\' x)"},
      {"PWD=`hunter 2` x", "PWD=`******` x"},
      {"PWD=\u201Chunter 2\u201D x", "PWD=\u201C******\u201D x"},
      {"PWD=\u2018it\u2019s hunter2\u2019 x", "PWD=\u2018******\u2019 x"},
      {"PWD=\u201Ehunter 2\u201C x", "PWD=\u201E******\u201C x"},
      {"PWD=\u00ABhunter 2\u00BB x", "PWD=\u00AB******\u00BB x"},
      {R"(<d a="{&quot;pwd&quot;:&quot;hunter 2&quot;}" b="1"/>)",
       R"(<d a="{&quot;pwd&quot;:&quot;******&quot;}" b="1"/>)"},
      {R"({"a":"x PWD=\u0022hunter 2\u0022;"})", R"({"a":"x PWD=\u0022******\u0022;"})"},
      {R"(x="say PWD=""hunter 2"";",y="b")", R"(x="say PWD=******;",y="b")"},
      {R"(sh -c 'x PWD='\''hunter 2'\'' y')", R"(sh -c 'x PWD=****** y')"},
      {R"(sh -c 'x PWD='"'"'hunter 2'"'"' y')", R"(sh -c 'x PWD=****** y')"},
  });
}

TEST(LogFilterForms, BackticksInPasswords) {
  ExpectMasked({
      {"` PWD=a`hunter2,`b", "` PWD=******,`b"},
      {"` PWD=a``hunter2 `b", "` PWD=****** `b"},
      {"` ACT-USER:NE1:bob:1::\"`\"\":hunter2\"; `b", "` ACT-USER:NE1:bob:1::******; `b"},
  });
}

TEST(LogFilterForms, JsonThreeDeep) {
  ExpectMasked({{R"("{\"a\":\"{\\\"pwd\\\":\\\"hunter 2\\\",\\\"b\\\":1}\"}")",
                 R"("{\"a\":\"{\\\"pwd\\\":\\\"******\\\",\\\"b\\\":1}\"}")"}});
}

TEST(LogFilterForms, WordsOfShells) {
  ExpectMasked({
      {R"(password="a"hunter2 x)", "password=****** x"},
      {R"(password=a\ hunter2 x)", "password=****** x"},
      {R"(password=a"b hunter2" x)", "password=****** x"},
      {R"(password=a'b hunter2' x)", "password=****** x"},
      {R"(password='it'\''s hunter2' x)", "password='******' x"},
      {R"(password='it'"'"'s hunter2' x)", "password='******' x"},
      {R"({"a":"password='it'\\''s hunter2' x"})", R"({"a":"password=******"})"},
      {"PWD=it's,USER='bob' x", "PWD=******,USER='bob' x"},
  });
}

TEST(LogFilterForms, ArgumentsOfOptions) {
  ExpectMasked({
      {"login --password hunter2 -v", "login --password ****** -v"},
      {"login --password a,hunter2 -v", "login --password ****** -v"},
      {"login --password=a,hunter2 -v", "login --password=****** -v"},
      {"login --password 'hunter 2' -v", "login --password '******' -v"},
      {"login --password '--hunter 2' -v", "login --password '******' -v"},
      {"login --new-passwd \\\n  \"hunter 2\" -v", "login --new-passwd \\\n  \"******\" -v"},
      {"login -token hunter2", "login -token ******"},
      {"login --password --user bob", "login --password --user bob"},
      {"login --password\nbob", "login --password\nbob"},
      {R"(["--password", "hunter 2", "-v"])", R"(["--password", "******", "-v"])"},
      {R"({"a":"use --password","b":"c"})", R"({"a":"use --password","b":"c"})"},
  });
}

TEST(LogFilterForms, Elements) {
  ExpectMasked({
      {"<password>hunter 2</password><x>1</x>", "<password>******</password><x>1</x>"},
      {"<n:newPwd type=\"a\">a <b>hunter</b> <c/>2</n:newPwd> x", "<n:newPwd type=\"a\">******</n:newPwd> x"},
      {"<pwd><![CDATA[a </b>hunter2]]></pwd> x", "<pwd>******</pwd> x"},
      {R"("<pwd>hunter 2<\/pwd>")", R"("<pwd>******<\/pwd>")"},
      {"&lt;pwd&gt;hunter 2&lt;/pwd&gt; x", "&lt;pwd&gt;******&lt;/pwd&gt; x"},
      {R"("\u003cpwd\u003ehunter 2\u003c/pwd\u003e")", R"("\u003cpwd\u003e******\u003c/pwd\u003e")"},
      {"<pwd>hunter&lt;/pwd> 2</pwd> &lt;pwd>x&lt;/pwd> x", "<pwd>******</pwd> &lt;pwd>******&lt;/pwd> x"},
      {"&lt;token> <pwd>hunter&lt;/x> 2</pwd> x", "&lt;token> <pwd>******</pwd> x"},
      {"<pwd>hunter 2", "<pwd>******"},
      {"<pwd><![CDATA[hunter 2", "<pwd>******"},
      {"<pwd></pwd> <pwd/> x", "<pwd></pwd> <pwd/> x"},
      {"<a>rock 'n roll</a><u pwd=' hunter 2'/>", "<a>rock 'n roll</a><u pwd='******'/>"},
      {"<a><![CDATA[say \"x]]></a><u pwd=\" hunter 2\"/>", "<a><![CDATA[say \"x]]></a><u pwd=\"******\"/>"},
      {"usage: login <user> <password> [x]", "usage: login <user> <password> [x]"},
  });
}

TEST(LogFilterForms, Addresses) {
  ExpectMasked({
      {"ftp://bob:hunter2@host/a x", "ftp://bob:******@host/a x"},
      {"ftp://bob:hunt/er@2@host/a@b x", "ftp://bob:******@host/a@b x"},
      {"ftp://:hunter2@host?a@b", "ftp://:******@host?a@b"},
      {"ftp://bob@x.org:hunter2@host", "ftp://bob@x.org:******@host"},
      {R"("ftp:\/\/bob:hunter2@host\/a","b:c@d")", R"("ftp:\/\/bob:******@host\/a","b:c@d")"},
      {"ssh://git@host:22/a@b", "ssh://git@host:22/a@b"},
      {"http://10.0.0.7:8080/a@b", "http://10.0.0.7:8080/a@b"},
      {"http://[::1]:8080/a@b", "http://[::1]:8080/a@b"},
      {"see http://host, mail a:b@c", "see http://host, mail a:b@c"},
  });
}

TEST(LogFilterForms, Tl1InQuotes) {
  ExpectMasked({
      {R"({"cmd":"ACT-USER:NE1:\"bo:b\":100::hunter2;","x":"1"})",
       R"({"cmd":"ACT-USER:NE1:\"bo:b\":100::******;","x":"1"})"},
      {R"(<a cmd="ACT-USER:NE1:&quot;bo:b&quot;:1::hunter2;"/>)",
       R"(<a cmd="ACT-USER:NE1:&quot;bo:b&quot;:1::******;"/>)"},
      {R"({"cmd":"ACT-USER:NE1:bob:100::hunter2","x":"1:2"})", R"({"cmd":"ACT-USER:NE1:bob:100::******","x":"1:2"})"},
      {R"({"cmd":"ACT-USER","x":"a:b:c:d:e:f:g"})", R"({"cmd":"ACT-USER","x":"a:b:c:d:e:f:g"})"},
      {"\"ACT-USER:NE1:rock 'n:100::it's 'hunter2;\" x", "\"ACT-USER:NE1:rock 'n:100::******;\" x"},
  });
}

TEST(LogFilterForms, WhiteSpaceInTl1Commands) {
  ExpectMasked({
      {"ACT-USER :NE1:bob:100::hunter2;", "ACT-USER :NE1:bob:100::******;"},
      {"ACT-USER\r\n:NE1:\n bob:100::\n hunter2;", "ACT-USER\r\n:NE1:\n bob:100::******;"},
      {"ACT-USER:NE1:bob:100::a\n\n\nhunter2;", "ACT-USER:NE1:bob:100::******;"},
      {"ACT-USER:NE1:bob:100::hunter2\nfile: a", "ACT-USER:NE1:bob:100::******\nfile: a"},
      {"ACT-USER: denied\nfile: /a\nerrno 2\nx: y: z: w", "ACT-USER: denied\nfile: /a\nerrno 2\nx: y: z: w"},
  });
}

// VARNEL_TEXTS sets how many texts of each language are generated.
class GeneratedTexts : public ::testing::TestWithParam<size_t> {
 protected:
  static int Count() {
    const char* count = std::getenv("VARNEL_TEXTS");
    return count == nullptr ? 10000 : std::stoi(count);
  }
};

TEST_P(GeneratedTexts, ContainNoPasswordAndStayMasked) {
  std::mt19937 random(20221105);
  for (int i = 0; i < Count(); ++i) {
    const std::string text = Languages()[GetParam()].write(random, true);
    ASSERT_NE(text.find(SECRET), std::string::npos);
    const std::string masked = Filtered(text);
    ASSERT_EQ(masked.find(SECRET), std::string::npos) << text << '\n' << masked;
    ASSERT_EQ(Filtered(masked), masked) << text;
  }
}

TEST_P(GeneratedTexts, WithoutAKeyAreUnchanged) {
  std::mt19937 random(20221106);
  for (int i = 0; i < Count(); ++i) {
    const std::string text = Languages()[GetParam()].write(random, false);
    ASSERT_EQ(Filtered(text), text);
  }
}

INSTANTIATE_TEST_SUITE_P(LogFilterForms, GeneratedTexts, ::testing::Range<size_t>(0, Languages().size()),
                         [](const auto& test) { return Languages()[test.param].name; });

}  // namespace
}  // namespace VARNEL_TEST
