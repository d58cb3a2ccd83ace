#include "run/prezentare.h"

#include "platforma/consola.h"

namespace {

constexpr const char* texte[] = {
    "\n\n",
    "     ACEST PROGRAM CALCULEAZA MOMENTELE DE CONTACT, MOMENTUL FAZEI MAXIME ",
    "\n       SI ACOPERIREA MAXIMA IN CAZUL UNEI ECLIPSE DE SOARE, FOLOSIND    ",
    "\n          O EFEMERIDA CUNOSCUTA, TOPOCENTRICA, A SOARELUI SI LUNII,   ",
    "\n                        FURNIZATA DE PROGRAMUL MICA                   ",
    "\n",
    "          Cele doua fisiere trebuie sa aiba aceleasi capete in timp \n",
    "                    si acelasi pas (preferabil o secunda)         ",
    "\n",
    "\n\n",
    "\n                         Apasati <Esc> pentru iesire          ",
    "\n                  sau oricare alta tasta pentru continuare  \n\n\n",
};

}  // namespace

bool prezinta_programul(iesire_dos& out, int fd_tastatura) {
  sterge_ecranul(out);
  for (const char* text : texte) scrie(out, text);
  goleste(out);
  return citeste_o_tasta(fd_tastatura) != tasta::esc;
}
