// Generator of database text for the packing benchmark.
#include "database_text.h"

#include <cctype>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

namespace bench {
namespace {

// Common English words, roughly most frequent first.
constexpr const char* kVocabulary =
    "the of and to a in is it you that he was for on are with as his they be at one have this from "
    "or had by "
    "not word but what some we can out other were all there when up use your how said an each she "
    "which do "
    "their time if will way about many then them write would like so these her long make thing see "
    "him two "
    "has look more day could go come did number sound no most people my over know water than call "
    "first who "
    "may down side been now find any new work part take get place made live where after back "
    "little only "
    "round man year came show every good me give our under name very through just form sentence "
    "great think "
    "say help low line differ turn cause much mean before move right boy old too same tell does "
    "set three "
    "want air well also play small end put home read hand port large spell add even land here must "
    "big high "
    "such follow act why ask men change went light kind off need house picture try us again animal "
    "point "
    "mother world near build self earth father head stand own page should country found answer "
    "school grow "
    "study still learn plant cover food sun four between state keep eye never last let thought "
    "city tree "
    "cross farm hard start might story saw far sea draw left late run while press close night real "
    "life few "
    "north open seem together next white children begin got walk example ease paper group always "
    "music those "
    "both mark often letter until mile river car feet care second book carry took science eat room "
    "friend "
    "began idea fish mountain stop once base hear horse cut sure watch color face wood main enough "
    "plain girl "
    "usual young ready above ever red list though feel talk bird soon body dog family direct pose "
    "leave song "
    "measure door product black short numeral class wind question happen complete ship area half "
    "rock order "
    "fire south problem piece told knew pass since top whole king space heard best hour better "
    "true during "
    "hundred five remember step early hold west ground interest reach fast verb sing listen six "
    "table travel "
    "less morning ten simple several vowel toward war lay against pattern slow center love person "
    "money serve "
    "appear road map rain rule govern pull cold notice voice unit power town fine certain fly fall "
    "lead cry "
    "dark machine note wait plan figure star box noun field rest correct able pound done beauty "
    "drive stood "
    "contain front teach week final gave green oh quick develop ocean warm free minute strong "
    "special mind "
    "behind clear tail produce fact street inch multiply nothing course stay wheel full force blue "
    "object "
    "decide surface deep moon island foot system busy test record boat common gold possible plane "
    "stead dry "
    "wonder laugh thousand ago ran check game shape equate hot miss brought heat snow tire bring "
    "yes distant "
    "fill east paint language among grand ball yet wave drop heart present heavy dance engine "
    "position arm "
    "wide sail material size vary settle speak weight general ice matter circle pair include "
    "divide syllable "
    "felt perhaps pick sudden count square reason length represent art subject region energy hunt "
    "probable "
    "bed brother egg ride cell believe fraction forest sit race window store summer train sleep "
    "prove lone "
    "exercise wall catch mount wish sky board joy winter sat written wild instrument kept glass "
    "grass cow job "
    "edge sign visit past soft fun bright gas weather month million bear finish happy hope flower "
    "clothe "
    "strange gone jump baby eight village meet root buy raise solve metal whether push seven "
    "paragraph third "
    "shall held hair describe cook floor either result burn hill safe cat century consider type "
    "law bit coast "
    "copy phrase silent tall sand soil roll temperature finger industry value fight lie beat "
    "excite natural "
    "view sense ear else quite broke case middle kill son lake moment scale loud spring observe "
    "child straight "
    "consonant nation dictionary milk speed method organ pay age section dress cloud surprise "
    "quiet stone tiny "
    "climb cool design poor lot experiment bottom key iron single stick flat twenty skin smile "
    "crease hole "
    "trade melody trip office receive row mouth exact symbol die least trouble shout except wrote "
    "seed tone "
    "join suggest clean break lady yard rise bad blow oil blood touch grew cent mix team wire cost "
    "lost brown "
    "wear garden equal sent choose fell fit flow fair bank collect save control decimal gentle "
    "woman captain "
    "practice separate difficult doctor please protect noon whose locate ring character insect "
    "caught period "
    "indicate radio spoke atom human history effect electric expect crop modern element hit "
    "student corner "
    "party supply bone rail imagine provide agree thus capital chair danger fruit rich thick "
    "soldier process "
    "operate guess necessary sharp wing create neighbor wash bat rather crowd corn compare poem "
    "string bell "
    "depend meat rub tube famous dollar stream fear sight thin triangle planet hurry chief colony "
    "clock mine "
    "tie enter major fresh search send yellow gun allow print dead spot desert suit current lift "
    "rose arrive "
    "master track parent shore division sheet substance favor connect post spend chord fat glad "
    "original share "
    "station dad bread charge proper bar offer segment slave duck instant market degree populate "
    "chick dear "
    "enemy reply drink occur support speech nature range steam motion path liquid log meant "
    "quotient teeth "
    "shell neck oxygen sugar death pretty skill women season solution magnet silver thank branch "
    "match suffix "
    "especially fig afraid huge sister steel discuss forward similar guide experience score apple "
    "bought led "
    "pitch coat mass card band rope slip win dream evening condition feed tool total basic smell "
    "valley nor "
    "double seat continue block chart hat sell success company subtract event particular deal swim "
    "term "
    "opposite wife shoe shoulder spread arrange camp invent cotton born determine quart nine truck "
    "noise level "
    "chance gather shop stretch throw shine property column molecule select wrong gray repeat "
    "require broad "
    "prepare salt nose plural anger claim continent";

// The words and the distribution that draws an index into them. The two must stay the same length,
// so that each index drawn is valid.
struct Vocabulary {
  std::vector<std::string> words;
  std::discrete_distribution<std::size_t> pick;
};

// Splits the vocabulary at white space and gives each word a weight by its place in the list, so
// reordering the list changes how often words turn up.
Vocabulary MakeVocabulary() {
  Vocabulary v;
  std::istringstream in(kVocabulary);
  for (std::string w; in >> w;) v.words.push_back(w);
  std::vector<double> weight(v.words.size());
  // A Zipf-like fall in frequency: the first word weighs 1/2^1.05, about 0.48, the second
  // 1/3^1.05, about 0.32, and the ninth about 0.09. The distribution scales the weights itself, so
  // they need not add up to 1.
  for (std::size_t i = 0; i < weight.size(); ++i)
    weight[i] = 1.0 / std::pow(static_cast<double>(i + 2), 1.05);
  v.pick = std::discrete_distribution<std::size_t>(weight.begin(), weight.end());
  return v;
}

// Builds one sentence without a line break or trailing blank; wrapping is left to the caller. The
// vocabulary is not const because drawing from a standard distribution may change its state. The
// number and order of the draws from rng matter: one draw more or less shifts the text that
// follows.
std::string Sentence(Vocabulary& v, std::mt19937& rng) {
  // The remainder runs from 0 to 15, so a sentence has 4 to 19 words.
  const int words = 4 + static_cast<int>(rng() % 16);
  std::string s;
  for (int i = 0; i < words; ++i) {
    // A copy, so that the capital and the comma of this sentence do not get into the vocabulary.
    std::string w = v.words[v.pick(rng)];
    // toupper is defined only for values of unsigned char and EOF, hence the cast before the call.
    if (i == 0) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
    if (!s.empty()) s += ' ';
    s += w;
    // About one word in nine gets a comma. The last word is ruled out first, which keeps a comma
    // from standing before the end mark and also saves the draw.
    if (i + 1 < words && rng() % 9 == 0) s += ',';
  }
  s += rng() % 12 == 0 ? '?' : '.';
  return s;
}

}  // namespace

// Returns exactly `size` characters of fixed-width records without line ends, made paragraph by
// paragraph with a blank record after each one. The same arguments give the same text with the
// same standard library; another library may draw different words, since the standard does not fix
// the algorithm of discrete_distribution. `width` must be at least 4, or the remainder taken for
// the wrap column would divide by zero.
std::string MakeDatabaseText(std::size_t size, std::size_t width, unsigned seed) {
  Vocabulary v = MakeVocabulary();
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 2 * width);
  // Takes the line by value, so padding it leaves the caller's string alone. The resize fills a
  // short line with blanks and would cut one longer than `width`; either way, each call adds
  // exactly one record, which keeps the columns aligned.
  auto emit = [&](std::string line) {
    line.resize(width, ' ');
    out += line;
  };
  // The size is tested only between paragraphs, so the text usually runs past it and is cut at the
  // end. A size of 0 gives an empty string.
  while (out.size() < size) {
    // Drawn once for each paragraph, so its lines share one right margin. With a width of 80 the
    // limit is 48 plus 0 to 23, thus 48 to 71, which leaves blanks at the end of wrapped lines.
    const std::size_t wrap = width * 6 / 10 + rng() % (width * 3 / 10);
    std::string line;
    const int sentences = 2 + static_cast<int>(rng() % 6);
    for (int i = 0; i < sentences; ++i) {
      // Splitting at white space keeps commas and end marks attached to their words, so they count
      // towards the line length and never begin a line alone.
      std::istringstream words(Sentence(v, rng));
      for (std::string w; words >> w;) {
        // The 1 is the blank that would go before the word. With a limit of 50, a line of 44
        // characters still takes a word of 5 (44 + 1 + 5 = 50), but not one of 6. The test for an
        // empty line lets an overlong word stand alone instead of putting out a blank record
        // first.
        if (!line.empty() && line.size() + 1 + w.size() > wrap) {
          emit(line);
          line.clear();
        }
        if (!line.empty()) line += ' ';
        line += w;
      }
    }
    // The line is carried over from sentence to sentence, so the paragraph's last words are still
    // waiting here.
    if (!line.empty()) emit(line);
    emit("");
  }
  // Cuts the overshoot, possibly in the middle of a record: 1000 characters at a width of 80 are
  // 12 whole records and 40 characters of the next.
  out.resize(size);
  return out;
}

}  // namespace bench
