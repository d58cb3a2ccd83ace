// The time-zone module: the date library over the system's zone data.
#include "scriere/fus_modul.h"

#include <date/tz.h>

#include <chrono>
#include <cstdlib>
#include <exception>

namespace {

// The zone TZ names when it is set (a leading ':' dropped), else the one of
// /etc/localtime.
const date::time_zone* zona_locala(std::string& mesaj) {
  const char* tz = std::getenv("TZ");
  std::string dinmediu = tz != nullptr ? tz : "";
  if (!dinmediu.empty() && dinmediu[0] == ':') dinmediu.erase(0, 1);
  if (dinmediu.empty()) {
    try {
      return date::current_zone();
    } catch (const std::exception&) {
      mesaj = "fusul orar local nu poate fi aflat din /etc/localtime";
      return nullptr;
    }
  }
  try {
    return date::locate_zone(dinmediu);
  } catch (const std::exception&) {
    mesaj =
        "fusul orar local nu poate fi aflat: TZ='" + dinmediu + "' nu este un fus orar cunoscut";
    return nullptr;
  }
}

const void* gaseste(const std::string& nume, std::string& canonic, std::string& mesaj) {
  const date::time_zone* z = nullptr;
  if (nume == "local") {
    z = zona_locala(mesaj);
  } else {
    try {
      z = date::locate_zone(nume);
    } catch (const std::exception&) {
      mesaj = "fus orar necunoscut: '" + nume +
              "' (se da un nume IANA, de exemplu Europe/Bucharest, sau local)";
    }
  }
  if (z != nullptr) canonic = std::string(z->name());
  return z;
}

void decalajul(const void* zona, long long zecimi, long long& decalaj, std::string& abreviere) {
  using zecimi_de_secunda = std::chrono::duration<long long, std::ratio<1, 10>>;
  const date::sys_time<zecimi_de_secunda> utc{zecimi_de_secunda{zecimi}};
  const date::sys_info info = static_cast<const date::time_zone*>(zona)->get_info(utc);
  decalaj = info.offset.count();
  abreviere = info.abbrev;
}

constexpr operatiile_fusului operatiile{gaseste, decalajul};

}  // namespace

extern "C" const operatiile_fusului* eclipsa_operatiile_fusului() { return &operatiile; }
