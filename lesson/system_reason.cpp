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

std::string EnglishReason(int error) {
    const Reason *reason = Find(error);
    if (reason != nullptr && reason->english != nullptr) {
        return reason->english;
    }
    return std::strerror(error);
}

} // namespace stemning::lesson
