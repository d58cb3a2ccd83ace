/* citire_fscanf [SOARE LUNA]
 *
 * A plain reading of a table pair with the C library's fscanf, the yardstick
 * bench/run sets beside the program: skips the 14 header lines of each
 * table, then reads one record from each file in turn, every field with one
 * fscanf call per record, and stops at the first record either file cannot
 * give. It sums every field so that no read can be left out, and prints the
 * count of instants and the sum. No geometry, no checks beyond fscanf's
 * count of fields: it only reads.
 *
 * Default files: soare.dat and luna.dat in the working folder.
 * Exit status 0, or 1 if a file cannot be opened or ends inside its header.
 */
#include <stdio.h>

#define LINII_DE_ANTET 14
#define CAMPURI 17

static int sari_antetul(FILE* f) {
  int linii = 0;
  int c;
  while (linii < LINII_DE_ANTET && (c = getc(f)) != EOF)
    if (c == '\n') ++linii;
  return linii == LINII_DE_ANTET;
}

/* One record; the count of fields read, CAMPURI for a whole one. */
static int citeste_inregistrarea(FILE* f, double* suma) {
  unsigned an, zi, h, m, zg, zm, ag, am;
  char l1, l2, l3, c1, c2;
  double s, zs, as, dist;
  const int n = fscanf(f, "%u %c%c%c %u %u%c%u%c%lf %u%u%lf %u%u%lf %lf", &an, &l1, &l2, &l3, &zi,
                       &h, &c1, &m, &c2, &s, &zg, &zm, &zs, &ag, &am, &as, &dist);
  if (n == CAMPURI)
    *suma += an + l1 + l2 + l3 + zi + h + c1 + m + c2 + s + zg + zm + zs + ag + am + as + dist;
  return n;
}

int main(int argc, char** argv) {
  const char* numesoare = argc > 2 ? argv[1] : "soare.dat";
  const char* numeluna = argc > 2 ? argv[2] : "luna.dat";
  FILE* soare = fopen(numesoare, "r");
  FILE* luna = fopen(numeluna, "r");
  if (soare == NULL || luna == NULL) {
    fprintf(stderr, "citire_fscanf: cannot open %s\n", soare == NULL ? numesoare : numeluna);
    return 1;
  }
  if (!sari_antetul(soare) || !sari_antetul(luna)) {
    fprintf(stderr, "citire_fscanf: a table ends inside its header\n");
    return 1;
  }
  double suma = 0.0;
  long long instante = 0;
  while (citeste_inregistrarea(soare, &suma) == CAMPURI &&
         citeste_inregistrarea(luna, &suma) == CAMPURI)
    ++instante;
  printf("%lld instants, sum %.17g\n", instante, suma);
  fclose(soare);
  fclose(luna);
  return 0;
}
