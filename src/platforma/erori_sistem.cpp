#include "platforma/erori_sistem.h"

#include <cerrno>

std::string descrie_eroarea_de_sistem(int cod) {
  switch (cod) {
    case ENOENT: return "fisierul nu exista";
    case EACCES: return "acces interzis";
    case EPERM: return "operatie nepermisa";
    case EISDIR: return "este un director, nu un fisier";
    case ENOTDIR: return "o parte a caii nu este un director";
    case ELOOP: return "prea multe legaturi simbolice";
    case ENAMETOOLONG: return "nume prea lung";
    case EMFILE:
    case ENFILE: return "prea multe fisiere deschise";
    case EIO: return "eroare de intrare/iesire";
    case ENOSPC: return "nu mai este spatiu pe dispozitiv";
    case EDQUOT: return "cota de spatiu depasita";
    case EFBIG: return "fisier prea mare";
    case EPIPE: return "conducta a fost inchisa";
    case EBADF: return "descriptor de fisier nevalid";
    case EROFS: return "sistem de fisiere numai pentru citire";
    case ENXIO:
    case ENODEV: return "dispozitiv inexistent";
    default: return "eroare de sistem " + std::to_string(cod);
  }
}
