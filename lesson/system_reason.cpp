/*
 * Turns error numbers and English reason texts into the program's language by way of two constant
 * tables. A number is looked up by Find; DanishReason falls back on EnglishReason, and that on
 * strerror, so a number outside the table still gets a text. Where only the text is left,
 * DanishReasonText works the other way: it cuts the text into parts and compares each with what
 * strerror says for the numbers in the table, then with the sound words. Nothing is kept between
 * calls, so they may come in any order.
 */
#include "system_reason.h"

#include "catalogue.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace stemning::lesson {
namespace {

// `error` is an errno or NotARegularFile, whose -1 cannot collide with an errno, since those are
// positive. That row is the one with its own `english`, because strerror has no fitting text for
// it.
struct Reason {
    int error;
    const char *danish;
    const char *english; // null: the system's own
};

// A new row serves both directions at once: DanishReason finds it by number, and DanishReasonText
// by the strerror text of that number. Several numbers may share the same Danish, as ENOSPC and
// EDQUOT do.
const Reason Reasons[] = {
    {ENOSPC, N_("Der er ikke mere plads på enheden"), nullptr},
    {EDQUOT, N_("Der er ikke mere plads på enheden"), nullptr},
    {EACCES, N_("Tilladelse nægtet"), nullptr},
    {EPERM, N_("Tilladelse nægtet"), nullptr},
    {ENOENT, N_("Filen eller mappen findes ikke"), nullptr},
    {EROFS, N_("Filsystemet er skrivebeskyttet"), nullptr},
    {EISDIR, N_("Det er en mappe"), nullptr},
    {ENAMETOOLONG, N_("Filnavnet er for langt"), nullptr},
    {ENOTDIR, N_("En del af stien er ikke en mappe"), nullptr},
    {ELOOP, N_("For mange symbolske link i stien"), nullptr},
    {EIO, N_("Ind- eller udlæsning mislykkedes"), nullptr},
    {EMFILE, N_("For mange åbne filer"), nullptr},
    {ENFILE, N_("For mange åbne filer i systemet"), nullptr},
    {ETXTBSY, N_("Filen er i brug"), nullptr},
    {EBUSY, N_("Enheden eller filen er i brug"), nullptr},
    {EEXIST, N_("Filen findes allerede"), nullptr},
    {EFBIG, N_("Filen er for stor"), nullptr},
    {ENXIO, N_("Enheden findes ikke"), nullptr},
    {ENODEV, N_("Enheden findes ikke"), nullptr},
    {EXDEV, N_("Filen kan ikke flyttes til et andet filsystem"), nullptr},
    {ENOMEM, N_("Der er ikke hukommelse nok"), nullptr},
    {ECONNREFUSED, N_("Forbindelsen blev afvist"), nullptr},
    {ENOTSUP, N_("Handlingen understøttes ikke"), nullptr},
    {EAGAIN, N_("Prøv igen senere"), nullptr},
    {NotARegularFile, N_("Ikke en almindelig fil"), "not a regular file"},
};

// The words of the program's sound and recording code, and the sound server's own reasons
// (pa_strerror's texts), with their Danish.
struct Words {
    // `english` is compared with a whole part of the reason, so case and a final full stop count.
    // Unlike the JSON reader's table, which is searched for words within a message, the order of
    // the rows does not matter here as long as no English text stands twice.
    const char *english, *danish;
};

// ReadRecording's fixed reasons, such as "it holds no sound" and NoMemoryReason, stand here letter
// for letter. If one is reworded there, its row must follow, or the window shows it in English.
const Words SoundWords[] = {
    {"sound server", N_("lydserveren")},
    {"recording", N_("optagelsen")},
    {"cannot connect", N_("kan ikke nås")},
    {"the connection failed", N_("forbindelsen svigtede")},
    {"no answer", N_("intet svar")},
    {"the sound server sends nothing", N_("lydserveren sender ingenting")},
    {"sound server stopped playing", N_("lydserveren holdt op med at spille")},
    {"sound server did not answer in time", N_("lydserveren svarede ikke i tide")},
    {"it is a folder", N_("det er en mappe")},
    {"it is not a regular file", N_("det er ikke en almindelig fil")},
    {"it holds no sound", N_("den rummer ingen lyd")},
    {"not enough memory", N_("der er ikke hukommelse nok")},
    {"Access denied", N_("adgang nægtet")},
    {"Unknown command", N_("ukendt kommando")},
    {"Invalid argument", N_("ugyldigt argument")},
    {"Entity exists", N_("findes allerede")},
    {"No such entity", N_("ingen lydindgang eller -udgang af det navn")},
    {"Connection refused", N_("forbindelsen blev afvist")},
    {"Protocol error", N_("fejl i protokollen")},
    {"Timeout", N_("intet svar i tide")},
    {"No authentication key", N_("ingen adgangsnøgle")},
    {"Internal error", N_("intern fejl")},
    {"Connection terminated", N_("forbindelsen blev afbrudt")},
    {"Entity killed", N_("afbrudt af lydserveren")},
    {"Invalid server", N_("ugyldig lydserver")},
    {"Module initialization failed", N_("et modul kunne ikke startes")},
    {"Bad state", N_("forkert tilstand")},
    {"No data", N_("ingen data")},
    {"Incompatible protocol version", N_("en anden protokolversion")},
    {"Too large", N_("for stort")},
    {"Not supported", N_("understøttes ikke")},
    {"Unknown error code", N_("ukendt fejl")},
    {"No such extension", N_("ingen sådan udvidelse")},
    {"Obsolete functionality", N_("forældet funktion")},
    {"Missing implementation", N_("ikke lavet")},
    {"Client forked", N_("klienten blev kopieret")},
    {"Input/Output error", N_("ind- eller udlæsning mislykkedes")},
    {"Device or resource busy", N_("enheden er optaget")},
    // libsndfile's reasons for a file it cannot read.
    {"Format not recognised.", N_("formatet kendes ikke")},
    {"File contains data in an unknown format.", N_("filen rummer data i et ukendt format")},
    {"Error in WAV file. No 'data' chunk marker.", N_("WAV-filen mangler sine lyddata")},
    {"Unspecified internal error.", N_("en ukendt fejl i læsningen")},
    {"Supported file format but file is malformed.", N_("filen er beskadiget")},
    {"Internal psf_fseek() failed.", N_("filen kunne ikke læses")},
};

// The result points into the static table, so it stays valid and is not to be freed; null means
// that the number has no words here.
const Reason *Find(int error) {
    for (const Reason &reason : Reasons) {
        if (reason.error == error) {
            return &reason;
        }
    }
    return nullptr;
}

} // namespace

std::string DanishReason(int error) {
    const Reason *reason = Find(error);
    // The fallback gives the system's own text for an errno without a row. NotARegularFile has a
    // row, so it does not get that far.
    return reason != nullptr ? std::string(text::Tr(reason->danish)) : EnglishReason(error);
}

// Example: "sound server: Connection refused" is cut at position 12. The first part becomes
// "lydserveren", the search goes on from 14, and the second becomes "forbindelsen blev afvist";
// joined again they read "lydserveren: forbindelsen blev afvist".
std::string DanishReasonText(const std::string &english) {
    std::string danish;
    std::size_t from = 0;
    // `from` may equal the size, when the text is empty or ends in ": ". The last part is then
    // empty and the separator is kept; substr accepts that position, and the missing colon ends
    // the loop.
    while (from <= english.size()) {
        const std::size_t colon = english.find(": ", from);
        const std::string part = english.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        std::string said = part;
        for (const Reason &reason : Reasons) {
            // The test for a positive number leaves out NotARegularFile, which is no errno and so
            // has no system text to compare with.
            if (reason.error > 0 && part == std::strerror(reason.error)) {
                said = text::Tr(reason.danish);
            }
        }
        // This loop must stay after the one above, since a match here overwrites `said`.
        // "Connection refused" can match in both, and ends with the small first letter that suits
        // the middle of a line.
        for (const Words &words : SoundWords) { // the sound server's words win where both have one
            if (part == words.english) {
                said = text::Tr(words.danish);
            }
        }
        danish += (from == 0 ? "" : ": ") + said;
        if (colon == std::string::npos) {
            break;
        }
        // Steps over both characters of ": ", so that the next part does not begin with a space
        // and fail to match.
        from = colon + 2;
    }
    return danish;
}

std::string EnglishReason(int error) {
    const Reason *reason = Find(error);
    // A row without `english` goes on to strerror, so being in the table does not by itself change
    // the English text.
    if (reason != nullptr && reason->english != nullptr) {
        return reason->english;
    }
    return std::strerror(error);
}

} // namespace stemning::lesson
