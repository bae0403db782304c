// Curve lines of the line description: a straight lead-in up to the curve's
// position, then the curve itself, laid into the ground plan point by point.
// The points themselves are laid by reader/profilo_linea.h.
#include <array>
#include <string_view>

#include "model/caratteri.h"
#include "model/form1.h"
#include "reader/profilo_linea.h"

namespace {

// The class digit of a curve keyword and its turn rate, in the order tested.
struct Classe {
  std::string_view cifra;
  double c;
};
constexpr std::array<Classe, 6> classi = {{
    {"1", 0.0001},
    {"2", 0.0002},
    {"3", 0.0004},
    {"4", 0.001},
    {"5", 0.002},
    {"6", 0.003},
}};

// Points beyond this cannot be laid by a curve line.
constexpr int64_t punti_massimi = 1000000;

}  // namespace

// "curva" with a class digit and, for a left-hand curve, an "s"; then the
// position p and the length l. Points p + 1 to p + l are curved; a curve
// that runs past the end of the plan keeps only the points that exist.
Esito Form1::leggi_curva(LettoreCampi& lettore, PosizioneCampo dove) {
  int32_t p = 0;
  int32_t l = 0;
  lettore.numero(p);
  lettore.numero(l);
  if (lettore.guasto()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(p, dove)) return Esito::fine_anticipata;

  double c = 0;
  bool con_classe = false;
  for (const Classe& classe : classi) {
    if (contiene(campo, classe.cifra)) {
      c = classe.c;
      con_classe = true;
      break;
    }
  }
  if (!con_classe) return uscita_linea(103, dove);
  if (contiene(campo, "s")) c = -c;

  if (p < profilo.prossimo()) avvisa(Avviso::curva_sovrapposta, Sorgente::linea, dove, campo);
  while (profilo.prossimo() <= p) {
    punto_dritto(profilo);
    if (profilo.prossimo() > punti_massimi) return uscita_linea(103, dove);
  }
  const int64_t fine = int64_t{p} + l;
  while (profilo.prossimo() <= fine && profilo.prossimo() <= profilo.ultimo_punto()) {
    punto_curvo(profilo, c);
    if (profilo.prossimo() > punti_massimi) return uscita_linea(103, dove);
  }
  return Esito::fatto;
}
