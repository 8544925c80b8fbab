/*
 * Holds the Polish help text as one string, joined by the compiler from adjacent literals. Each
 * printed line needs its own \n, since without it two lines run together. The words are spelled
 * without Polish diacritics, which keeps the output plain ASCII whatever the terminal's encoding.
 */
#include "stana/usageText.h"

namespace stana {

// The limits, the rdsamp command and the exit statuses are written out by hand, so a change to any
// of them in the program has to be repeated here. The text already ends with a newline.
std::string usageText() {
    return "uzycie: stana            (bez argumentow; stana -h lub --help: ten opis)\n"
           "\n"
           "Przesiewowa ocena odcinka ST rekordu EKG 100. Czyta plik uderzen 100.qrs z\n"
           "biezacego katalogu (liczby po szesc na uderzenie: pozycja 1 izolinia [mV],\n"
           "pozycja 2 numer probki uderzenia przy 360 probkach/s; najwyzej 100 uderzen;\n"
           "beatfile -r 100 -a atr -o 100.qrs tworzy go z adnotacji rekordu) i dla kazdego\n"
           "uderzenia uruchamia dwa razy, dla punktu J i punktu ST:\n"
           "    rdsamp -p -s 0 -r 100 -f 0:OD -t 0:DO >temp.txt\n"
           "rdsamp musi byc w PATH; rekord 100 (100.hea, 100.dat) w katalogu biezacym\n"
           "albo wskazanym przez WFDB. Jeden katalog bada jeden rekord naraz.\n"
           "\n"
           "Ustawienia, wpisywane po kolei (kazde jedna liczba, kropka dziesietna):\n"
           "    graniczne uniesienie [mV], graniczne obnizenie [mV],\n"
           "    graniczne nachylenie [tg] (nieuzywane), HR [1/min] (0: stale odstepy J i ST)\n"
           "Wypisuje uderzenia z uniesieniem ST ponad prog (ponizej 4 mm) lub obnizeniem\n"
           "ST ponad prog, potem czeka na klawisz.\n"
           "\n"
           "Kod wyjscia: 0 pelny przebieg; 1 zle ustawienie, zly argument, brak pliku\n"
           "100.qrs lub temp.txt, albo inny stana w tym katalogu; 2 uderzenie niezmierzone,\n"
           "pozycja 100.qrs nie bedaca liczba lub nieudany zapis raportu; 130 przerwane\n"
           "(Ctrl-C).\n";
}

}  // namespace stana
