#include "platform/posix/simulator_locale.h"

#include <locale.h>

#include <algorithm>

namespace hangarnet {
namespace {

// The languages whose Windows locales have each ANSI code page, the most spoken first, each
// with the territory tried when looking for an installed locale. "C" is what Wine takes
// glibc's C locale for: English (United States).
struct CodePageLanguage {
    int code_page;
    std::string_view locale;
};
constexpr CodePageLanguage kLanguages[] = {
    {874, "th_TH"},  {932, "ja_JP"},  {936, "zh_CN"},  {936, "zh_SG"},  {949, "ko_KR"},
    {950, "zh_TW"},  {950, "zh_HK"},  {1250, "pl_PL"}, {1250, "cs_CZ"}, {1250, "hu_HU"},
    {1250, "sk_SK"}, {1250, "ro_RO"}, {1250, "hr_HR"}, {1250, "sl_SI"}, {1250, "bs_BA"},
    {1250, "sq_AL"}, {1251, "ru_RU"}, {1251, "uk_UA"}, {1251, "be_BY"}, {1251, "bg_BG"},
    {1251, "mk_MK"}, {1251, "kk_KZ"}, {1251, "ky_KG"}, {1251, "tt_RU"}, {1251, "mn_MN"},
    {1252, "en_US"}, {1252, "de_DE"}, {1252, "fr_FR"}, {1252, "es_ES"}, {1252, "it_IT"},
    {1252, "pt_BR"}, {1252, "pt_PT"}, {1252, "nl_NL"}, {1252, "sv_SE"}, {1252, "da_DK"},
    {1252, "nb_NO"}, {1252, "fi_FI"}, {1252, "ca_ES"}, {1252, "is_IS"}, {1252, "C"},
    {1253, "el_GR"}, {1254, "tr_TR"}, {1254, "az_AZ"}, {1255, "he_IL"}, {1256, "ar_SA"},
    {1256, "ar_EG"}, {1256, "fa_IR"}, {1256, "ur_PK"}, {1257, "lt_LT"}, {1257, "lv_LV"},
    {1257, "et_EE"}, {1258, "vi_VN"},
};

// language[_territory][.codeset][@modifier]
struct LocaleName {
    std::string_view language;
    std::string_view territory;
    std::string_view codeset;
};

LocaleName Parse(std::string_view name) {
    name = name.substr(0, name.find('@'));
    LocaleName parts;
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        parts.codeset = name.substr(dot + 1);
        name = name.substr(0, dot);
    }
    const std::size_t underscore = name.find('_');
    parts.language = name.substr(0, underscore);
    if (underscore != std::string_view::npos) parts.territory = name.substr(underscore + 1);
    return parts;
}

bool IsUtf8(std::string_view codeset) {
    std::string folded;
    for (char c : codeset) {
        if (c != '-') folded += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return folded == "utf8";
}

// Whether Windows gives the locale the code page: its language is one of the code page's, and,
// for a language written with two code pages (Chinese), its territory is the code page's too.
bool WritesCodePage(const LocaleName& locale, int code_page) {
    bool language_of_another = false;
    bool language_here = false;
    for (const CodePageLanguage& entry : kLanguages) {
        const LocaleName known = Parse(entry.locale);
        if (known.language != locale.language) continue;
        if (entry.code_page != code_page) {
            language_of_another = true;
        } else {
            language_here = true;
            if (known.territory == locale.territory) return true;
        }
    }
    return language_here && !language_of_another;
}

}  // namespace

bool IsLocaleInstalled(const std::string& name) {
    const locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{});
    if (locale == locale_t{}) return false;
    freelocale(locale);
    return true;
}

SimulatorLocale ChooseSimulatorLocale(int code_page, std::string_view current,
                                      const std::function<bool(const std::string&)>& installed) {
    const LocaleName own = Parse(current);
    const bool own_usable = IsUtf8(own.codeset) && installed(std::string(current));
    if (own_usable && WritesCodePage(own, code_page)) return {std::string(current), true};
    for (const CodePageLanguage& entry : kLanguages) {
        if (entry.code_page != code_page) continue;
        const std::string name = std::string(entry.locale) + ".UTF-8";
        if (installed(name)) return {name, true};
    }
    return {own_usable ? std::string(current) : std::string("C.UTF-8"), false};
}

}  // namespace hangarnet
