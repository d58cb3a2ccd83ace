#include "platforma/modul.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

void* functia_din_modul(const locul_modulului& loc, const char* functie, std::string& eroare) {
  std::vector<std::string> locuri;
  std::error_code e;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", e);
  if (!e) {
    locuri.push_back((program.parent_path() / loc.fisier).string());
    locuri.push_back((program.parent_path() / loc.dinbin).string());
  }
  locuri.push_back(loc.instalat);
  eroare.clear();
  for (const std::string& cale : locuri) {
    if (void* modul = ::dlopen(cale.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      if (void* f = ::dlsym(modul, functie)) return f;
      const char* x = ::dlerror();
      eroare = cale + ": " + (x != nullptr ? x : functie);
      return nullptr;
    }
    const char* x = ::dlerror();
    if (eroare.empty()) eroare = x != nullptr ? x : cale;
  }
  return nullptr;
}
