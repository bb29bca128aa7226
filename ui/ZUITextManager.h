#pragma once
// The kit's localised texts: an English and a Chinese table from text key to text, read from
// string-table XML (any root element; each child element's name is a key, its "value" the text).
// Nothing loads them by default, so every lookup gives the empty text until a game does.
#include <map>
#include <string>

class ZUITextManager {
public:
    // What the device reports; the plain Chinese value alone selects the Chinese table.
    enum class SystemLanguage { Other, English, Chinese, ChineseSimplified, ChineseTraditional };

    static ZUITextManager& Instance();

    // The text of the key in the table GetCenter chooses; empty when missing (no per-key fallback).
    std::string GetString(const std::string& id) const;
    // The Chinese table on a Chinese device when it holds anything, else the English one.
    const std::map<std::string, std::string>& GetCenter() const;

    // Resources (English first); false (logged) when one is missing, the English table then
    // unchanged, or when a document stops with a failure.
    bool Parser(const std::string& enXmlPath, const std::string& cnXmlPath);
    // The same from two files on disk.
    bool ParserWindows(const std::string& enXmlPath, const std::string& cnXmlPath);
    // Adds the document's pairs to `center` in document order; entries already there stay. A child
    // that is no element or a repeated key stops it there (logged, false); malformed XML adds nothing.
    static bool ParserXml(const std::string& xmlContent, std::map<std::string, std::string>& center);

    std::map<std::string, std::string> m_enTextCenter;
    std::map<std::string, std::string> m_cnTextCenter;

    // Read from the locale environment (LC_ALL, LC_MESSAGES, LANG) unless set here (tests).
    static SystemLanguage GetSystemLanguage();
    static void SetSystemLanguage(SystemLanguage language);
    static void ResetSystemLanguage();
    // The language a locale name ("zh", "zh_CN.UTF-8", "en_GB") stands for.
    static SystemLanguage LanguageOfLocale(const std::string& locale);
};
