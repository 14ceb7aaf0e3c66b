// The console library is loaded only when the sysop's screen is a real
// terminal: a door on a headless node would otherwise map ncursesw and
// tinfo, and touch their pages, for nothing. The console's calls land on
// these stand-ins, which load the library at the first call and forward to
// it; the library's variables (the screen's size, colours, current window
// and terminal) are copied back after every call. A library that cannot be
// loaded answers every call as failed, so the console stays headless.
#include <curses.h>
#include <dlfcn.h>
#include <term.h>

namespace {

class Library {
 public:
  static Library& Get() {
    static Library lib;  // one per process, as the library's own state is
    return lib;
  }
  void* Find(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }
  // The library's variables as they are after a call.
  void Sync() const {
    Copy("COLORS", &COLORS);
    Copy("COLOR_PAIRS", &COLOR_PAIRS);
    Copy("COLS", &COLS);
    Copy("LINES", &LINES);
    Copy("stdscr", &stdscr);
    Copy("cur_term", &cur_term);
  }

 private:
  Library() : handle_(::dlopen("libncursesw.so.6", RTLD_NOW | RTLD_LOCAL)) {}
  template <typename T>
  void Copy(const char* name, T* ours) const {
    if (const auto* theirs = static_cast<const T*>(Find(name))) *ours = *theirs;
  }
  void* handle_;
};

template <typename R, typename... A>
R Call(const char* name, R failed, A... args) {
  Library& lib = Library::Get();
  auto* f = reinterpret_cast<R (*)(A...)>(lib.Find(name));
  if (!f) return failed;
  R r = f(args...);
  lib.Sync();
  return r;
}

}  // namespace

int COLORS = 0;
int COLOR_PAIRS = 0;
int COLS = 0;
int LINES = 0;
WINDOW* stdscr = nullptr;
TERMINAL* cur_term = nullptr;

extern "C" {

int setupterm(const char* type, int fd, int* err) {
  if (!Library::Get().Find("setupterm")) {
    if (err) *err = -1;  // no terminal database: as a terminal that is not known
    return ERR;
  }
  return Call<int>("setupterm", ERR, type, fd, err);
}
TERMINAL* set_curterm(TERMINAL* t) { return Call<TERMINAL*>("set_curterm", nullptr, t); }
int del_curterm(TERMINAL* t) { return Call<int>("del_curterm", ERR, t); }
SCREEN* newterm(const char* type, FILE* out, FILE* in) { return Call<SCREEN*>("newterm", nullptr, type, out, in); }
SCREEN* set_term(SCREEN* s) { return Call<SCREEN*>("set_term", nullptr, s); }
void delscreen(SCREEN* s) {
  if (auto* f = reinterpret_cast<void (*)(SCREEN*)>(Library::Get().Find("delscreen"))) f(s);
  Library::Get().Sync();
}
int endwin() { return Call<int>("endwin", ERR); }
int raw() { return Call<int>("raw", ERR); }
int noecho() { return Call<int>("noecho", ERR); }
int nonl() { return Call<int>("nonl", ERR); }
int meta(WINDOW* w, bool on) { return Call<int>("meta", ERR, w, on); }
int intrflush(WINDOW* w, bool on) { return Call<int>("intrflush", ERR, w, on); }
int scrollok(WINDOW* w, bool on) { return Call<int>("scrollok", ERR, w, on); }
int leaveok(WINDOW* w, bool on) { return Call<int>("leaveok", ERR, w, on); }
int clear() { return Call<int>("clear", ERR); }
int refresh() { return Call<int>("refresh", ERR); }
int move(int y, int x) { return Call<int>("move", ERR, y, x); }
int wmove(WINDOW* w, int y, int x) { return Call<int>("wmove", ERR, w, y, x); }
int wadd_wch(WINDOW* w, const cchar_t* c) { return Call<int>("wadd_wch", ERR, w, c); }
int setcchar(cchar_t* c, const wchar_t* text, const attr_t a, NCURSES_PAIRS_T pair, const void* opts) {
  return Call<int>("setcchar", ERR, c, text, a, pair, opts);
}
int curs_set(int mode) { return Call<int>("curs_set", ERR, mode); }
int beep() { return Call<int>("beep", ERR); }
bool has_colors() { return Call<bool>("has_colors", false); }
int start_color() { return Call<int>("start_color", ERR); }
int assume_default_colors(int fg, int bg) { return Call<int>("assume_default_colors", ERR, fg, bg); }
int init_pair(short pair, short fg, short bg) { return Call<int>("init_pair", ERR, pair, fg, bg); }
int resizeterm(int rows, int cols) { return Call<int>("resizeterm", ERR, rows, cols); }

}  // extern "C"
