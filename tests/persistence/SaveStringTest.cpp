/*
 * Checks the chain that turns a player record into a save string and back: record to XML, XML to
 * encrypted text, then the reverse. The XML tests fix the exact element names, order and
 * namespaces, since stored records depend on them. Reading is lenient about missing or unknown
 * elements but raises an error for malformed values, foreign roots and damaged text. Reading fills
 * the arrays of a record, so tests call PreDeserialize before they look at its lists.
 */
#include "persistence/GameDataManager.h"
#include "persistence/KeyValueOfintint.h"
#include "persistence/StringExtensions.h"
#include "persistence/TextCipher.h"

#include <gtest/gtest.h>

#include <regex>

using MyLib::StringExtensions;
using Project::Game::GameData;
using Project::Game::GameDataManager;
using Project::Game::KeyValueOfintint;

namespace {
// Tests build stored XML by hand from this opening tag. Both namespaces matter: the first
// identifies the record and the second supplies the i:nil attribute.
const std::string kRoot =
    R"(<GameData xmlns="urn:stretchcar:data:records" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)";

// Gives every stored field a value that differs from a blank record, so a field dropped or swapped
// on the way shows up in a comparison. The version text holds characters that XML must escape.
GameData Sample() {
    GameData d = GameData::Blank();
    d.beginPlayTime = 5000000000000000000;
    d.lastPlayedVersion = "1.0.0 <&>";
    d.lastPlayTime = -7;
    d.stage = 12;
    d.coin = 345;
    d.skinId = 3;
    d.skinIdList = {1, 3};
    d.newSkinIdList = {3};
    d.skinProgress = 40;
    d.upgradePower = 4;
    d.upgradeIncome = 2;
    // The XML is written from the arrays, so without this step the two skin lists above would be
    // missing from it.
    d.PreSerialize();
    return d;
}

// Collects the DataN element names in document order, each followed by a space. The pattern needs
// a space, slash or closing bracket after the digits, so attributes and nil elements match while
// closing tags do not.
std::string Elements(const std::string& xml) {
    std::string names;
    std::regex child("<(Data[0-9]+)[ />]");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), child); it != std::sregex_iterator(); ++it)
        names += (*it)[1].str() + " ";
    return names;
}
}  // namespace

TEST(SaveStringTest, XmlLayoutOfARecord) {
    GameData d = Sample();
    const std::string xml = StringExtensions::DataToXML(d);
    EXPECT_EQ(xml.rfind(kRoot, 0), 0u) << xml;
    // Elements are sorted by name as text, not by number, which is why Data10 to Data12 come
    // between Data1 and Data2.
    EXPECT_EQ(Elements(xml), "Data0 Data1 Data10 Data11 Data12 Data2 Data3 Data4 Data5 Data6 Data7 Data8 Data9 ");
    EXPECT_NE(xml.find("<Data0>5000000000000000000</Data0><Data1>1.0.0 &lt;&amp;&gt;</Data1><Data10>4</Data10>"),
              std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<Data12 xmlns:a="urn:stretchcar:data:arrays"><a:int>3</a:int></Data12><Data2>-7</Data2>)"),
              std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<Data8 xmlns:a="urn:stretchcar:data:arrays"><a:int>1</a:int><a:int>3</a:int></Data8>)"),
              std::string::npos);
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    EXPECT_EQ(xml.find('\n'), std::string::npos);

    GameData fresh;  // absent arrays are nil; the lists are never written
    const std::string freshXml = StringExtensions::DataToXML(fresh);
    // Absent arrays still get an element, so a fresh record has the same layout as a full one.
    EXPECT_EQ(Elements(freshXml), Elements(xml));
    EXPECT_NE(freshXml.find(R"(<Data8 i:nil="true"/>)"), std::string::npos) << freshXml;

    GameData back = StringExtensions::XMLToData<GameData>(xml);
    back.PreDeserialize();
    // The expected record goes through the same rebuild as the one read back, so both have lists
    // derived from their arrays when compared.
    d.PreDeserialize();
    EXPECT_EQ(back, d);
}

TEST(SaveStringTest, SaveStringRoundTripsWithAFreshIv) {
    GameData d = Sample();
    std::string a = GameDataManager::GameDataToString(d), b = GameDataManager::GameDataToString(d);
    // Two encryptions of one record differ as text, so save strings cannot be compared to find out
    // whether the records are equal; the decrypted XML can.
    EXPECT_NE(a, b);
    EXPECT_EQ(MyLib::TextCipher::Decrypt(a), MyLib::TextCipher::Decrypt(b));
    EXPECT_EQ(MyLib::TextCipher::Decrypt(a), StringExtensions::DataToXML(d));
    GameData back = GameDataManager::StringToGameData(a);
    EXPECT_EQ(back.skinIdArray, d.skinIdArray);
    EXPECT_EQ(back.coin, 345);
    EXPECT_EQ(back.lastPlayedVersion, "1.0.0 <&>");
}

TEST(SaveStringTest, TypeNamesAreShortenedAndRestored) {
    // Each long type name has its own short form, and the two calls must be exact inverses, or a
    // shortened text could not be parsed again.
    EXPECT_EQ(GameDataManager::ShortenTypeNames("<KeyValueOfintint/><KeyValueOfintlong/><KeyValueOfintInfiniteFloat/>"),
              "<KVOii/><KVOil/><KVOiIF/>");
    EXPECT_EQ(GameDataManager::RestoreTypeNames("<KVOii/><KVOil/><KVOiIF/>"),
              "<KeyValueOfintint/><KeyValueOfintlong/><KeyValueOfintInfiniteFloat/>");
    KeyValueOfintint kv(-3, 9);
    std::string xml = StringExtensions::DataToXML(kv);
    EXPECT_EQ(xml.rfind("<KeyValueOfintint ", 0), 0u);
    EXPECT_NE(xml.find("<Key>-3</Key><Value>9</Value>"), std::string::npos);
    std::string shortened = GameDataManager::ShortenTypeNames(xml);
    EXPECT_EQ(shortened.rfind("<KVOii ", 0), 0u);
    // The parser expects the full root name, so RestoreTypeNames has to run before XMLToData.
    EXPECT_EQ(StringExtensions::XMLToData<KeyValueOfintint>(GameDataManager::RestoreTypeNames(shortened)), kv);
}

struct ReadCase {
    const char* name;
    std::string body;  // children of the root
    bool ok;
};

class StoredXml : public testing::TestWithParam<ReadCase> {};

TEST_P(StoredXml, MissingElementsAreZeroAndDamageIsAnError) {
    const std::string xml = kRoot + GetParam().body + "</GameData>";
    if (!GetParam().ok) {
        EXPECT_THROW(StringExtensions::XMLToData<GameData>(xml), MyLib::DataContractXml::Error) << xml;
        // The bad XML is encrypted properly here, so decryption succeeds and the error comes from
        // parsing, which must reach the caller of StringToGameData as well.
        EXPECT_THROW(GameDataManager::StringToGameData(MyLib::TextCipher::Encrypt(xml)), std::exception);
        return;
    }
    GameData d = StringExtensions::XMLToData<GameData>(xml);
    d.PreDeserialize();
    // Data5 holds the stage: −4 for Negative, 3 for Extra, whose number is padded with spaces, and
    // 0 where the element is absent. A missing element therefore does not take the new player's
    // stage of 1.
    EXPECT_EQ(d.stage, GetParam().name == std::string("Negative") ? -4 : 0 + (GetParam().name == std::string("Extra") ? 3 : 0));
    // None of the accepted bodies has a Data8, so the list comes from the fallback in
    // PreDeserialize, which gives skin 1.
    EXPECT_FALSE(d.skinIdList.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoredXml,
    testing::Values(ReadCase{"Empty", "", true}, ReadCase{"Negative", "<Data5>-4</Data5>", true},
                    ReadCase{"Extra", "<Unknown>1</Unknown><Data5> 3 </Data5><Data99/>", true},
                    ReadCase{"NilString", R"(<Data1 i:nil="true"/>)", true},
                    ReadCase{"Huge", "<Data5>99999999999</Data5>", false},
                    ReadCase{"HugeLong", "<Data0>99999999999999999999</Data0>", false},
                    ReadCase{"NotNumber", "<Data6>12a</Data6>", false}, ReadCase{"EmptyNumber", "<Data6></Data6>", false},
                    ReadCase{"NilNumber", R"(<Data6 i:nil="true"/>)", false},
                    ReadCase{"ElementInNumber", "<Data6><x/></Data6>", false},
                    ReadCase{"BadItem", R"(<Data8 xmlns:a="urn:stretchcar:data:arrays"><a:int>x</a:int></Data8>)", false},
                    ReadCase{"TextInList", "<Data8>1,2</Data8>", false}),
    [](const testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

TEST(SaveStringTest, BrokenOrForeignXmlIsAnError) {
    // Covers broken syntax, an unclosed root, a different record type, a missing or wrong
    // namespace, and a second root or text after the first one.
    for (std::string xml :
         {std::string("<GameData"), std::string(""), std::string("not xml"), kRoot,
          std::string(R"(<KeyValueOfintint xmlns="urn:stretchcar:data:records"/>)"),
          std::string("<GameData><Data5>3</Data5></GameData>"),  // no namespace: not our record
          std::string(R"(<GameData xmlns="urn:other"/>)"), kRoot + "</GameData>" + kRoot + "</GameData>",
          kRoot + "</GameData>trailing"})
        EXPECT_THROW(StringExtensions::XMLToData<GameData>(xml), MyLib::DataContractXml::Error) << xml;
    // Stored element order does not matter on reading; arrays keep their order.
    GameData d = StringExtensions::XMLToData<GameData>(
        kRoot + R"(<Data8 xmlns:a="urn:stretchcar:data:arrays"><a:int>3</a:int><a:int>1</a:int></Data8><Data5>7</Data5></GameData>)");
    d.PreDeserialize();
    EXPECT_EQ(d.stage, 7);
    EXPECT_EQ(d.skinIdList, (std::vector<int32_t>{3, 1}));
}

TEST(SaveStringTest, DamagedSaveStringsAreErrors) {
    GameData d = Sample();
    std::string good = GameDataManager::GameDataToString(d);
    std::string flipped = good;
    // Picks a replacement that differs from the present character, so the string is changed
    // whatever the random IV made of it; the length stays the same.
    flipped[30] = flipped[30] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string("%%%"), good.substr(0, good.size() / 2), std::string("QUJD"),
                                   MyLib::TextCipher("AnotherKey012345").EncryptText(StringExtensions::DataToXML(d)),
                                   MyLib::TextCipher::Encrypt("<GameData>"), flipped})
        EXPECT_ANY_THROW(GameDataManager::StringToGameData(bad)) << bad;
}

TEST(SaveStringTest, StringsReadBackExactly) {
    // XML parsers turn a bare carriage return, or one before a line feed, into a line feed, so the
    // writer must escape it for the first two values to survive. Leading, trailing and lone white
    // space must not be trimmed either.
    for (const std::string v : {"a\rb", "a\r\nb", " lead and trail ", "\t", "", "]]> & <\"'>", "日本語"}) {
        GameData d;
        d.lastPlayedVersion = v;
        EXPECT_EQ(StringExtensions::XMLToData<GameData>(StringExtensions::DataToXML(d)).lastPlayedVersion, v) << v;
    }
    GameData absent;
    // A string without a value is kept apart from an empty one: the empty text above reads back as
    // text, this one as no value.
    absent.lastPlayedVersion.reset();
    EXPECT_FALSE(StringExtensions::XMLToData<GameData>(StringExtensions::DataToXML(absent)).lastPlayedVersion.has_value());
}
