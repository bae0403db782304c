// Curve lines of the line description: a straight lead-in up to the curve's
// position, then the curve itself, laid into the ground plan point by point.
// The points themselves are laid by model/passi_piano.h.
#include <algorithm>
#include <array>
#include <string_view>

#include "model/caratteri.h"
#include "model/form1.h"
#include "model/formati.h"
#include "model/parole_chiave.h"
#include "model/passi_piano.h"
#include "reader/lettore_campi.h"

namespace {

// Points beyond this cannot be laid by a curve line.
constexpr int64_t punti_massimi = 1000000;

// Lays the points from the next one to fine with passo. False when they
// would run past the millionth point: the points up to it are laid (or the
// next one alone, when the plan is already past it).
template <class Passo>
bool posa_fino_a(Profilo& profilo, int64_t fine, Passo passo) {
  if (profilo.prossimo() > fine) return true;
  const int64_t ultimo = std::min(fine, std::max<int64_t>(punti_massimi, profilo.prossimo()));
  profilo.estendi(static_cast<int32_t>(ultimo), passo);
  return profilo.prossimo() <= punti_massimi;
}

}  // namespace

// "curva" with a class digit and, for a left-hand curve, an "s"; then the
// position p and the length l. Points p + 1 to p + l are curved; a curve
// that runs past the end of the plan keeps only the points that exist.
Esito Form1::leggi_curva(LettoreCampi& lettore, PosizioneCampo dove) {
  annota_chiave(ParolaChiave::curva, Sorgente::linea, dove);
  int32_t p = 0;
  int32_t l = 0;
  lettore.numero(p);
  lettore.numero(l);
  if (lettore.fallita()) return trappola_linea(lettore, dove);
  if (oltre_i_tratti(p, dove)) return Esito::fine_anticipata;

  double c = 0;
  bool con_classe = false;
  for (const formati::ClasseCurva& classe : formati::classi_curva) {
    if (contiene(campo, classe.cifra)) {
      c = classe.c;
      con_classe = true;
      break;
    }
  }
  if (!con_classe) return uscita_linea(Errore::curva_non_posabile, dove);
  if (contiene(campo, "s")) c = -c;

  if (p < profilo.prossimo()) avvisa(Avviso::curva_sovrapposta, Sorgente::linea, dove, campo);
  if (!posa_fino_a(profilo, p, PassoDritto{})) {
    return uscita_linea(Errore::curva_non_posabile, dove);
  }
  const int64_t fine = std::min<int64_t>(int64_t{p} + l, profilo.ultimo_punto());
  if (!posa_fino_a(profilo, fine, PassoCurvo{c})) {
    return uscita_linea(Errore::curva_non_posabile, dove);
  }
  return Esito::fatto;
}
