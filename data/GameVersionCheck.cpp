/*
 * Checks the text of a version file, picks the release gate that matches this build, and carries
 * the result into the live profile and configuration. Install registers Take as the handler; Take
 * runs Read, which fills a plain struct and touches no shared state, and then Apply, which does
 * the writing. That order matters, since Apply checks nothing itself and relies on Read having
 * accepted the file.
 */
#include "data/GameVersionCheck.h"

#include <charconv>
#include <cmath>

#include "data/Configure.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/GameDefine.h"
#include "engine/core/Log.h"

namespace {

// The whole string must be the number: from_chars skips no leading space and stops at the first
// foreign character, so "12" passes while " 12", "12a" and an empty text fail. A value too large
// for int comes back as an error.
bool WholeInt(const std::string& text, int& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

bool WholeFloat(const std::string& text, float& out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// The statistics, gift-code and server-date requests go there: a web address or nothing.
bool IsServiceAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

} // namespace

std::optional<VersionFileContent> GameVersionCheck::Read(std::string_view text, std::string* why) {
    // Lets each check leave in one statement, and writes the reason only when the caller passed
    // somewhere to put it.
    auto fail = [why](std::string reason) -> std::optional<VersionFileContent> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    Configure cfg;
    if (!cfg.Load(text)) return fail("a table row does not read");
    const std::string section(kSection);
    // A missing key leaves `out` as it was and returns false, so each caller can name the key in
    // its own message.
    auto single = [&](const char* key, std::string& out) {
        std::optional<std::string> value = cfg.GetSingle(section, key);
        if (!value) return false;
        out = *value;
        return true;
    };

    VersionFileContent file;
    if (!single("VerAndroid", file.ver_android)) return fail("no \"VerAndroid\"");
    if (!single("TestVerAndroid", file.test_ver_android)) return fail("no \"TestVerAndroid\"");
    const std::pair<const char*, std::string*> addresses[] = {
        {"TimeserverUrl", &file.timeserver_url},
        {"StatisticsUrl", &file.statistics_url},
        {"RedeemGetUrl", &file.redeem_get_url},
        {"RedeemAcceptUrl", &file.redeem_accept_url},
    };
    for (const auto& [key, field] : addresses) {
        if (!single(key, *field)) return fail(std::string("no \"") + key + "\"");
        if (!IsServiceAddress(*field)) return fail(std::string("\"") + key + "\" is not an http or https address");
    }
    std::string ratio;
    if (!single("RedeemAwardRatio", ratio)) return fail("no \"RedeemAwardRatio\"");
    // from_chars also accepts "inf" and "nan", hence the separate finite test; 0 itself is
    // allowed.
    if (!WholeFloat(ratio, file.redeem_award_ratio) || !std::isfinite(file.redeem_award_ratio) ||
        file.redeem_award_ratio < 0.0f)
        return fail("\"RedeemAwardRatio\" " + ratio + " is not a finite number of at least 0");

    const char* count_key = nullptr;
    const char* table_key = nullptr;
    // The normal version is compared first, so a file naming this build under both keys takes the
    // normal gate.
    if (file.ver_android == GameVersion::kGameVersion) {
        file.gate = VersionFileContent::Gate::Normal;
        count_key = "ConfigVersionCount", table_key = "ConfigVersion";
    } else if (file.test_ver_android == GameVersion::kGameVersion) {
        file.gate = VersionFileContent::Gate::Test;
        count_key = "ConfigVersionCountTest", table_key = "ConfigVersionTest";
    }
    // A build that matches neither version is still a successful read: the addresses and ratio are
    // kept, and the count and table are not looked at.
    if (!count_key) return file;

    std::string count_text;
    int count = 0;
    if (!single(count_key, count_text)) return fail(std::string("no \"") + count_key + "\"");
    if (!WholeInt(count_text, count) || count < 0)
        return fail(std::string("\"") + count_key + "\" " + count_text + " is not a count");
    // A count of 0 needs no table key; any higher count does.
    if (count > 0 && !cfg.GetValue(section, table_key)) return fail(std::string("no \"") + table_key + "\"");
    // The count decides how many rows are read. With a count of 3 and two rows, row 2 gives no
    // name and the read fails; rows past the count are ignored.
    for (int row = 0; row < count; ++row) {
        std::optional<std::string> name = cfg.GetArray2(section, table_key, row, 0);
        std::optional<std::string> version = cfg.GetArray2(section, table_key, row, 1);
        if (!name || !version)
            return fail(std::string("\"") + table_key + "\" has fewer than " + std::to_string(count) +
                        " rows of a name and a version");
        file.announced.emplace_back(*name, *version);
    }
    return file;
}

GameVersion::Taken GameVersionCheck::Apply(const VersionFileContent& file, GameData& profile, GameConfig& config,
                                           const std::function<void()>& save) {
    // One differing address is enough to copy all four, and an unchanged set causes no save.
    if (file.timeserver_url != profile.timeserver_url || file.statistics_url != profile.statistics_url ||
        file.redeem_get_url != profile.redeem_get_url || file.redeem_accept_url != profile.redeem_accept_url) {
        profile.timeserver_url = file.timeserver_url;
        profile.statistics_url = file.statistics_url;
        profile.redeem_get_url = file.redeem_get_url;
        profile.redeem_accept_url = file.redeem_accept_url;
        save();
    }
    // Saved separately from the addresses, so a file that changes both calls `save` twice and a
    // repeated file not at all.
    if (file.redeem_award_ratio != profile.redeem_change_ratio) {
        profile.redeem_change_ratio = file.redeem_award_ratio;
        save();
    }
    GameVersion::Taken taken;
    // Comes after the profile writes on purpose of effect: with Neither, new addresses and ratio
    // are already stored, but no versions are set and `taken` goes back as constructed.
    switch (file.gate) {
    case VersionFileContent::Gate::Normal: engine::Log::Info("to normal server."); break;
    case VersionFileContent::Gate::Test: engine::Log::Info("to test server."); break;
    case VersionFileContent::Gate::Neither: engine::Log::Warning("game version error."); return taken;
    }
    for (const auto& [name, version] : file.announced) config.Remote_Config_Version_Set.Set(name, version);
    taken.served = true;
    taken.is_test_config = file.gate == VersionFileContent::Gate::Test;
    return taken;
}

std::optional<GameVersion::Taken> GameVersionCheck::Take(const std::string& text) {
    GameData* profile = GameData::Instance();
    GameConfig* config = GameConfig::Instance();
    if (!profile || !config) {
        engine::Log::Error("GameVersion: no profile or configuration to take the version file into");
        return std::nullopt;
    }
    std::string why;
    std::optional<VersionFileContent> file = Read(text, &why);
    if (!file) {
        engine::Log::Error("GameVersion: the version file is malformed (", why, "); nothing is taken from it");
        return std::nullopt;
    }
    // The lambda holds a copy of the profile pointer and is called only while Apply runs.
    return Apply(*file, *profile, *config, [profile] { profile->SaveData(); });
}

void GameVersionCheck::Install() { GameVersion::SetTaker(&GameVersionCheck::Take, &GameDefine::LOAD_CONFIG_SAVE_PATH); }
