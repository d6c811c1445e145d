#include "system_reason.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace stemning::lesson {
namespace {

struct Reason {
    int error;
    const char *danish;
    const char *english; // null: the system's own
};

const Reason Reasons[] = {
    {ENOSPC, "Der er ikke mere plads på enheden", nullptr},
    {EDQUOT, "Der er ikke mere plads på enheden", nullptr},
    {EACCES, "Tilladelse nægtet", nullptr},
    {EPERM, "Tilladelse nægtet", nullptr},
    {ENOENT, "Filen eller mappen findes ikke", nullptr},
    {EROFS, "Filsystemet er skrivebeskyttet", nullptr},
    {EISDIR, "Det er en mappe", nullptr},
    {ENAMETOOLONG, "Filnavnet er for langt", nullptr},
    {ENOTDIR, "En del af stien er ikke en mappe", nullptr},
    {ELOOP, "For mange symbolske link i stien", nullptr},
    {EIO, "Ind- eller udlæsning mislykkedes", nullptr},
    {EMFILE, "For mange åbne filer", nullptr},
    {ENFILE, "For mange åbne filer i systemet", nullptr},
    {ETXTBSY, "Filen er i brug", nullptr},
    {EBUSY, "Enheden eller filen er i brug", nullptr},
    {EEXIST, "Filen findes allerede", nullptr},
    {EFBIG, "Filen er for stor", nullptr},
    {ENXIO, "Enheden findes ikke", nullptr},
    {ENODEV, "Enheden findes ikke", nullptr},
    {EXDEV, "Filen kan ikke flyttes til et andet filsystem", nullptr},
    {ENOMEM, "Der er ikke hukommelse nok", nullptr},
    {ECONNREFUSED, "Forbindelsen blev afvist", nullptr},
    {ENOTSUP, "Handlingen understøttes ikke", nullptr},
    {EAGAIN, "Prøv igen senere", nullptr},
    {NotARegularFile, "Ikke en almindelig fil", "not a regular file"},
};

// The words of the program's sound and recording code, and the sound server's own reasons
// (pa_strerror's texts), with their Danish.
struct Words {
    const char *english, *danish;
};

const Words SoundWords[] = {
    {"sound server", "lydserveren"},
    {"recording", "optagelsen"},
    {"cannot connect", "kan ikke nås"},
    {"the connection failed", "forbindelsen svigtede"},
    {"no answer", "intet svar"},
    {"the sound server sends nothing", "lydserveren sender ingenting"},
    {"sound server stopped playing", "lydserveren holdt op med at spille"},
    {"sound server did not answer in time", "lydserveren svarede ikke i tide"},
    {"it is a folder", "det er en mappe"},
    {"it is not a regular file", "det er ikke en almindelig fil"},
    {"it holds no sound", "den rummer ingen lyd"},
    {"not enough memory", "der er ikke hukommelse nok"},
    {"Access denied", "adgang nægtet"},
    {"Unknown command", "ukendt kommando"},
    {"Invalid argument", "ugyldigt argument"},
    {"Entity exists", "findes allerede"},
    {"No such entity", "ingen lydindgang eller -udgang af det navn"},
    {"Connection refused", "forbindelsen blev afvist"},
    {"Protocol error", "fejl i protokollen"},
    {"Timeout", "intet svar i tide"},
    {"No authentication key", "ingen adgangsnøgle"},
    {"Internal error", "intern fejl"},
    {"Connection terminated", "forbindelsen blev afbrudt"},
    {"Entity killed", "afbrudt af lydserveren"},
    {"Invalid server", "ugyldig lydserver"},
    {"Module initialization failed", "et modul kunne ikke startes"},
    {"Bad state", "forkert tilstand"},
    {"No data", "ingen data"},
    {"Incompatible protocol version", "en anden protokolversion"},
    {"Too large", "for stort"},
    {"Not supported", "understøttes ikke"},
    {"Unknown error code", "ukendt fejl"},
    {"No such extension", "ingen sådan udvidelse"},
    {"Obsolete functionality", "forældet funktion"},
    {"Missing implementation", "ikke lavet"},
    {"Client forked", "klienten blev kopieret"},
    {"Input/Output error", "ind- eller udlæsning mislykkedes"},
    {"Device or resource busy", "enheden er optaget"},
    // libsndfile's reasons for a file it cannot read.
    {"Format not recognised.", "formatet kendes ikke"},
    {"File contains data in an unknown format.", "filen rummer data i et ukendt format"},
    {"Error in WAV file. No 'data' chunk marker.", "WAV-filen mangler sine lyddata"},
    {"Unspecified internal error.", "en ukendt fejl i læsningen"},
    {"Supported file format but file is malformed.", "filen er beskadiget"},
    {"Internal psf_fseek() failed.", "filen kunne ikke læses"},
};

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
    return reason != nullptr ? std::string(reason->danish) : EnglishReason(error);
}

std::string DanishReasonText(const std::string &english) {
    std::string danish;
    std::size_t from = 0;
    while (from <= english.size()) {
        const std::size_t colon = english.find(": ", from);
        const std::string part = english.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        std::string said = part;
        for (const Reason &reason : Reasons) {
            if (reason.error > 0 && part == std::strerror(reason.error)) {
                said = reason.danish;
            }
        }
        for (const Words &words : SoundWords) { // the sound server's words win where both have one
            if (part == words.english) {
                said = words.danish;
            }
        }
        danish += (from == 0 ? "" : ": ") + said;
        if (colon == std::string::npos) {
            break;
        }
        from = colon + 2;
    }
    return danish;
}

std::string EnglishReason(int error) {
    const Reason *reason = Find(error);
    if (reason != nullptr && reason->english != nullptr) {
        return reason->english;
    }
    return std::strerror(error);
}

} // namespace stemning::lesson
