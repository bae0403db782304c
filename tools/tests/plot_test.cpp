// scenario plot: a well-formed SVG picture with the expected elements, scaled
// to fit for short and long lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "tests/support/files.h"
#include "tools/temp_folder.h"
#include "tools/tests/tool_run.h"

namespace {

struct Elemento {
  std::string nome;
  std::map<std::string, std::string> attributi;
  std::string testo;
  std::string gruppo;  // id of the nearest enclosing group
};

// A strict reader of the XML that the picture uses: declaration, elements,
// quoted attributes, character data and entities. Throws on anything
// ill-formed, unbalanced tags included.
class LettoreXml {
 public:
  explicit LettoreXml(const std::string& testo) : t_(testo) {}

  std::vector<Elemento> leggi() {
    if (t_.compare(0, 5, "<?xml") == 0) i_ = t_.find("?>") + 2;
    spazi();
    elemento("");
    spazi();
    if (i_ != t_.size()) fallisci("content after the root element");
    return elementi_;
  }

 private:
  [[noreturn]] void fallisci(const std::string& perche) {
    throw std::runtime_error(perche + " at offset " + std::to_string(i_));
  }
  void spazi() {
    while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) ++i_;
  }
  std::string nome() {
    size_t inizio = i_;
    while (i_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[i_])) || t_[i_] == '-' ||
                              t_[i_] == ':' || t_[i_] == '_')) {
      ++i_;
    }
    if (i_ == inizio) fallisci("a name was expected");
    return t_.substr(inizio, i_ - inizio);
  }
  std::string dati(char fine) {
    std::string testo;
    while (i_ < t_.size() && t_[i_] != fine) {
      if (t_[i_] == '<' && fine == '"') fallisci("'<' inside an attribute");
      if (t_[i_] == '&') {
        size_t punto = t_.find(';', i_);
        if (punto == std::string::npos) fallisci("an unterminated entity");
        std::string entita = t_.substr(i_ + 1, punto - i_ - 1);
        static const std::map<std::string, std::string> note = {
            {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}};
        if (!note.count(entita)) fallisci("an unknown entity &" + entita + ";");
        testo += note.at(entita);
        i_ = punto + 1;
      } else {
        testo += t_[i_++];
      }
    }
    return testo;
  }
  void elemento(const std::string& gruppo) {
    if (t_[i_] != '<') fallisci("'<' was expected");
    ++i_;
    Elemento e;
    e.nome = nome();
    e.gruppo = gruppo;
    for (;;) {
      spazi();
      if (i_ >= t_.size()) fallisci("the file ends inside a tag");
      if (t_[i_] == '/' || t_[i_] == '>') break;
      std::string attributo = nome();
      spazi();
      if (t_[i_++] != '=') fallisci("'=' was expected");
      spazi();
      if (t_[i_++] != '"') fallisci("a quoted value was expected");
      if (e.attributi.count(attributo)) fallisci("a repeated attribute " + attributo);
      e.attributi[attributo] = dati('"');
      ++i_;
    }
    size_t posto = elementi_.size();
    elementi_.push_back(e);
    if (t_[i_] == '/') {
      if (t_.compare(i_, 2, "/>") != 0) fallisci("'/>' was expected");
      i_ += 2;
      return;
    }
    ++i_;
    std::string interno = e.nome == "g" && e.attributi.count("id") ? e.attributi["id"] : gruppo;
    for (;;) {
      std::string testo = dati('<');
      elementi_[posto].testo += testo;
      if (i_ >= t_.size()) fallisci("the file ends inside <" + e.nome + ">");
      if (t_.compare(i_, 2, "</") == 0) {
        i_ += 2;
        if (nome() != e.nome) fallisci("a closing tag that does not match <" + e.nome + ">");
        spazi();
        if (t_[i_++] != '>') fallisci("'>' was expected");
        return;
      }
      elemento(interno);
    }
  }

  const std::string& t_;
  size_t i_ = 0;
  std::vector<Elemento> elementi_;
};

struct Figura {
  std::vector<Elemento> elementi;
  double larghezza = 0, altezza = 0;

  explicit Figura(const std::string& svg) : elementi(LettoreXml(svg).leggi()) {
    larghezza = std::atof(elementi.at(0).attributi["width"].c_str());
    altezza = std::atof(elementi.at(0).attributi["height"].c_str());
  }
  std::vector<const Elemento*> di_classe(const std::string& classe,
                                         const std::string& gruppo = "") const {
    std::vector<const Elemento*> trovati;
    for (const auto& e : elementi) {
      auto c = e.attributi.find("class");
      if (c != e.attributi.end() && c->second == classe && (gruppo.empty() || e.gruppo == gruppo)) {
        trovati.push_back(&e);
      }
    }
    return trovati;
  }
  bool gruppo(const std::string& id) const {
    for (const auto& e : elementi) {
      if (e.nome == "g" && e.attributi.count("id") && e.attributi.at("id") == id) return true;
    }
    return false;
  }
  std::vector<std::string> testi(const std::string& gruppo) const {
    std::vector<std::string> t;
    for (const auto& e : elementi) {
      if (e.nome == "text" && e.gruppo == gruppo) t.push_back(e.testo);
    }
    return t;
  }
  // Every coordinate of every element lies inside the picture.
  void dentro() const {
    for (const auto& e : elementi) {
      for (const char* a : {"x", "y", "cx", "cy", "x1", "x2", "y1", "y2"}) {
        auto v = e.attributi.find(a);
        if (v == e.attributi.end()) continue;
        double n = std::atof(v->second.c_str());
        double limite = (a[0] == 'x' || a[1] == 'x') ? larghezza : altezza;
        EXPECT_TRUE(n >= 0 && n <= limite) << e.nome << " " << a << "=" << n << " is outside";
      }
      auto punti = e.attributi.find("points");
      if (punti == e.attributi.end()) continue;
      const char* p = punti->second.c_str();
      char* fine;
      for (int k = 0;; ++k) {
        double n = std::strtod(p, &fine);
        if (fine == p) break;
        EXPECT_TRUE(n >= 0 && n <= (k % 2 == 0 ? larghezza : altezza))
            << e.nome << " point " << n << " is outside";
        p = fine;
        while (*p == ',' || *p == ' ') ++p;
      }
    }
  }
};

TEST(Plot, DrawsTheGroundPlanAndTheStripsAgainstTheDistance) {
  TempFolder c;
  tool_test::write_scenario(c.path(), tool_test::test_line(), tool_test::test_train_text());
  auto esito = tool_test::run_scenario({"plot", "-o", c / "linea.svg", c.path()});
  ASSERT_EQ(esito.status, 0) << esito.err;
  EXPECT_EQ(esito.out, "");
  Figura f(read_file(c / "linea.svg"));
  EXPECT_EQ(f.elementi[0].nome, "svg");
  for (const char* id :
       {"plan", "stations", "speed", "gradient", "adhesion", "slowdowns", "axis"}) {
    EXPECT_TRUE(f.gruppo(id)) << "a group " << id;
  }
  EXPECT_EQ(f.di_classe("track", "plan").size(), 1u);
  EXPECT_EQ(f.di_classe("station", "plan").size(), 2u) << "the two stations";
  std::vector<std::string> nomi;
  for (auto* e : f.di_classe("station-name", "plan")) nomi.push_back(e->testo);
  EXPECT_EQ(nomi, (std::vector<std::string>{"MONTE", "VALLE"}));
  EXPECT_EQ(f.di_classe("signal", "plan").size(), 2u);
  EXPECT_EQ(f.di_classe("speed-board", "plan").size(), 1u);
  EXPECT_EQ(f.di_classe("sign-board", "plan").size(), 1u);
  EXPECT_EQ(f.di_classe("speed-limit", "speed").size(), 1u);
  EXPECT_EQ(f.di_classe("speed-board", "speed").size(), 1u);
  EXPECT_EQ(f.di_classe("gradient", "gradient").size(), 1u);
  EXPECT_EQ(f.di_classe("adhesion", "adhesion").size(), 1u);
  EXPECT_EQ(f.di_classe("slowdown", "slowdowns").size(), 1u);
  EXPECT_FALSE(f.di_classe("mountain", "slowdowns").empty());
  f.dentro();
}

TEST(Plot, DrawsAPackageToStandardOutput) {
  TempFolder c;
  ASSERT_EQ(tool_test::pack_test_scenario(c.path(), "p"), 0);
  auto esito = tool_test::run_scenario({"plot", c / "p"});
  ASSERT_EQ(esito.status, 0) << esito.err;
  Figura f(esito.out);
  EXPECT_EQ(f.di_classe("station", "plan").size(), 2u);
}

// A 5 km line and a 1,000 km one both fit the picture, with a handful of
// distance ticks in sensible steps and a track line of bounded size.
TEST(Plot, ScalesToShortAndLongLines) {
  struct Caso {
    int lunghezza;
    std::string curve;
    std::vector<std::string> tacche;
  } casi[] = {
      {5000,
       "curvad3, 1000, 800\r\n",
       {"0 km", "500 m", "1 km", "1.5 km", "2 km", "2.5 km", "3 km", "3.5 km", "4 km", "4.5 km",
        "5 km"}},
      {1000000,
       "curvad1, 100000, 200000\r\ncurvas2, 500000, 300000\r\n",
       {"0 km", "100 km", "200 km", "300 km", "400 km", "500 km", "600 km", "700 km", "800 km",
        "900 km", "1000 km"}},
  };
  for (const auto& caso : casi) {
    SCOPED_TRACE(caso.lunghezza);
    TempFolder c;
    std::string L = std::to_string(caso.lunghezza);
    tool_test::write_scenario(
        c.path(), "[generale]\r\nlunghezza percorso, " + L + "\r\n[curve]\r\n" + caso.curve,
        "[generale]\r\nvelocita, 0, 120\r\naderenza, 0, 100\r\n"
        "stazione, 0, 8, 300, 0,0,0, 0,0,0, 0,0,0,0, 8,0,0, INIZIO\r\n"
        "stazione, " +
            std::to_string(caso.lunghezza - 1000) +
            ", 2, 300, 0,0,0, 0,0,0, 0,0,0,0, 9,0,0, FINE\r\n");
    auto esito = tool_test::run_scenario({"plot", c.path()});
    ASSERT_EQ(esito.status, 0) << esito.err;
    EXPECT_LT(esito.out.size(), 400000u) << "the picture stays small";
    Figura f(esito.out);
    EXPECT_EQ(f.testi("axis"), [&] {
      auto t = caso.tacche;
      t.push_back("distance");
      return t;
    }());
    f.dentro();
    EXPECT_EQ(f.di_classe("station", "plan").size(), 2u);
  }
}

}  // namespace
