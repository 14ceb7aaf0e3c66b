// datac KIND SOURCE OUTPUT: compiles one readable source of data/ into one of
// the bar's shipped files. KIND is characters (kivbar.dat), chickens
// (kivmcr.dat), quotes (bumper.dat) or sections (kivtxt.dat).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "DataCompiler.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw kiv::datac::DataError(path + ": cannot be read");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Written beside the target and renamed over it, so a build that stops half
// way never leaves a short file that looks finished.
void WriteAll(const std::string& path, const std::string& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw kiv::datac::DataError(tmp + ": cannot be written");
  }
  std::filesystem::rename(tmp, path);
}

std::string AsString(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: datac characters|chickens|quotes|sections SOURCE OUTPUT\n";
    return 2;
  }
  std::string kind = argv[1], src = argv[2], out = argv[3];
  try {
    std::string text = ReadAll(src);
    std::string bytes;
    if (kind == "characters") {
      bytes = AsString(kiv::bar::EncodeCharacters(kiv::datac::CompileCharacters(text, src)));
    } else if (kind == "chickens") {
      bytes = AsString(kiv::bar::EncodeChickens(kiv::datac::CompileChickens(text, src)));
    } else if (kind == "quotes") {
      bytes = kiv::datac::CompileQuotes(text, src);
    } else if (kind == "sections") {
      bytes = kiv::datac::CompileSections(text, src);
    } else {
      std::cerr << "datac: unknown kind '" << kind << "'\n";
      return 2;
    }
    WriteAll(out, bytes);
  } catch (const std::exception& e) {
    // one fault a line, each in the "file:line: what" form editors jump to
    std::istringstream faults(e.what());
    for (std::string line; std::getline(faults, line);) std::cerr << "datac: " << line << "\n";
    return 1;
  }
  return 0;
}
