#include "scriere.h"

#include "deltat.h"
#include "formatare.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace tabele {

namespace {

// One table being written under its temporary name.
struct fisier_temporar {
    std::string final;
    std::string temporar;
    std::FILE *f;
    std::vector<char> tampon;
};

std::optional<std::string> deschide_temporar(const std::string &dir, const char *nume, fisier_temporar &t) {
    t.final = dir + "/" + nume;
    std::string sablon = t.final + ".tmp-XXXXXX";
    const int fd = mkstemp(sablon.data());
    if (fd < 0) {
        return "nu pot scrie in folderul " + dir + ": " + descrie_eroarea(errno);
    }
    t.temporar = sablon;
    fchmod(fd, 0644);
    t.f = fdopen(fd, "wb");
    if (t.f == nullptr) {
        const int cod = errno;
        close(fd);
        unlink(t.temporar.c_str());
        return "nu pot scrie fisierul " + t.final + ": " + descrie_eroarea(cod);
    }
    t.tampon.resize(1 << 20);
    std::setvbuf(t.f, t.tampon.data(), _IOFBF, t.tampon.size());
    return std::nullopt;
}

bool scrie_text(fisier_temporar &t, const std::string &text) {
    return std::fwrite(text.data(), 1, text.size(), t.f) == text.size();
}

// Flushes, syncs and closes; false (with errno set) on any failure.
bool inchide(fisier_temporar &t) {
    bool bine = std::fflush(t.f) == 0 && fsync(fileno(t.f)) == 0;
    const int cod = errno;
    bine = (std::fclose(t.f) == 0) && bine;
    t.f = nullptr;
    if (!bine && errno == 0) {
        errno = cod;
    }
    return bine;
}

void abandoneaza(fisier_temporar &t) {
    if (t.f != nullptr) {
        std::fclose(t.f);
        t.f = nullptr;
    }
    if (!t.temporar.empty()) {
        unlink(t.temporar.c_str());
    }
}

std::string eroare_de_scriere(const fisier_temporar &t, int cod) {
    return "eroare la scrierea fisierului " + t.final + ": " + descrie_eroarea(cod);
}

}  // namespace

std::string descrie_eroarea(int cod) {
    switch (cod) {
    case ENOSPC: return "nu mai este loc pe disc";
    case EDQUOT: return "cota de disc depasita";
    case EFBIG: return "fisier prea mare";
    case EACCES:
    case EPERM: return "permisiune refuzata";
    case ENOENT: return "nu exista";
    case ENOTDIR: return "o parte a caii nu este folder";
    case EROFS: return "sistem de fisiere doar pentru citire";
    case EEXIST: return "exista deja si nu este folder";
    case EIO: return "eroare de intrare/iesire";
    case ENAMETOOLONG: return "nume prea lung";
    default: return std::string("eroare ") + std::to_string(cod) + " (" + std::strerror(cod) + ")";
    }
}

std::optional<std::string> scrie_tabelele(const optiuni &opt) {
    std::error_code ec;
    std::filesystem::create_directories(opt.dir, ec);
    if (ec) {
        return "nu pot crea folderul " + opt.dir + ": " + descrie_eroarea(ec.value());
    }
    if (!std::filesystem::is_directory(opt.dir, ec)) {
        return "nu pot scrie in " + opt.dir + ": nu este folder";
    }

    fisier_temporar soare{{}, {}, nullptr, {}};
    fisier_temporar luna{{}, {}, nullptr, {}};
    auto renunta = [&](std::string mesaj) {
        abandoneaza(soare);
        abandoneaza(luna);
        return std::optional<std::string>(std::move(mesaj));
    };
    if (auto e = deschide_temporar(opt.dir, "soare.dat", soare)) {
        return renunta(*e);
    }
    if (auto e = deschide_temporar(opt.dir, "luna.dat", luna)) {
        return renunta(*e);
    }

    const std::int64_t inregistrari = numar_de_inregistrari(opt);
    const double deltatinceput = opt.deltatfix ? opt.deltat : calculeaza_deltat(an_zecimal(jd_din_tickuri(opt.start)));
    descriere_tabel d{"Soare", opt.obs, opt.start, opt.start + (inregistrari - 1) * opt.pas, opt.pas, inregistrari,
                      opt.deltatfix, deltatinceput};
    for (const auto &linie : scrie_antetul(d)) {
        if (!scrie_text(soare, linie)) {
            return renunta(eroare_de_scriere(soare, errno));
        }
    }
    d.corp = "Luna";
    for (const auto &linie : scrie_antetul(d)) {
        if (!scrie_text(luna, linie)) {
            return renunta(eroare_de_scriere(luna, errno));
        }
    }

    memorie_luna memorie = memorie_luna_goala();
    for (std::int64_t k = 0; k < inregistrari; ++k) {
        const std::int64_t t = opt.start + k * opt.pas;
        const double jd = jd_din_tickuri(t);
        const double deltat = opt.deltatfix ? opt.deltat : calculeaza_deltat(an_zecimal(jd));
        const pozitii p = calculeaza_pozitiile(opt.obs, jd, deltat, memorie);
        if (!scrie_text(soare, scrie_inregistrarea(t, p.soare))) {
            return renunta(eroare_de_scriere(soare, errno));
        }
        if (!scrie_text(luna, scrie_inregistrarea(t, p.luna))) {
            return renunta(eroare_de_scriere(luna, errno));
        }
    }

    if (!inchide(soare)) {
        return renunta(eroare_de_scriere(soare, errno));
    }
    if (!inchide(luna)) {
        return renunta(eroare_de_scriere(luna, errno));
    }
    if (std::rename(soare.temporar.c_str(), soare.final.c_str()) != 0) {
        return renunta(eroare_de_scriere(soare, errno));
    }
    soare.temporar.clear();
    if (std::rename(luna.temporar.c_str(), luna.final.c_str()) != 0) {
        return renunta(eroare_de_scriere(luna, errno));
    }
    return std::nullopt;
}

}  // namespace tabele
