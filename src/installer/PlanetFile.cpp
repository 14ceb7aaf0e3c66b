/*
 * Turns PLANETS.DAT into a summary whose entry i is planet i + 1, and decodes single records for
 * the installer. LoadPlanetSummary opens the file once, works out the number of records from its
 * size, then seeks and reads them one by one. Those steps go through Retried, so the code after
 * each can count on its success.
 */
#include "installer/PlanetFile.h"

#include <algorithm>

#include "files/SharedFiles.h"
#include "platform/DosFiles.h"

namespace kiv::installer {

namespace {

constexpr int32_t kRetryHundredths = 300;
// The result handed to RetryIO when a read gets fewer bytes than a record, so that it counts as a
// failure.
constexpr int kShortRead = 100;

// Repeats `step` through RetryIO until it succeeds; RetryIO ends the program
// when it keeps failing for 3 s.
template <typename Step>
void Retried(files::SharedFiles& shared, std::string_view what, Step step) {
  shared.RetryIO(0, 0, what);
  // `step` runs anew on each pass and returns 0 when it worked.
  while (!shared.RetryIO(kRetryHundredths, step(), what)) {
  }
}

}  // namespace

PlanetEntry DecodePlanet(const PlanetRecordBytes& record) {
  const records::PlanetRecord p = records::PlanetRecord::Decode(record);
  return {p.name, p.deleted != 0};
}

int PlacesUsed(const PlanetRecordBytes& record) {
  const records::PlanetRecord p = records::PlanetRecord::Decode(record);
  // A non-zero byte is a taken place, whatever its value: 0, 5, 0, 7 counts 2.
  return static_cast<int>(std::count_if(p.places.begin(), p.places.end(), [](uint8_t b) { return b != 0; }));
}

std::vector<PlanetEntry> LoadPlanetSummary(files::SharedFiles& shared, platform::DosFiles& files,
                                           std::string_view name) {
  shared.SetShareMode(files::kReadDenyWrite);
  // files.Open is given the mode directly, so it is fetched here, before shared is set to
  // kReadWriteCompat.
  const uint8_t mode = shared.ShareMode();
  shared.SetShareMode(files::kReadWriteCompat);
  int handle = -1;
  Retried(shared, "RESETTING PLANETS.DAT", [&] { return files.Open(name, mode, &handle); });
  int64_t size = 0;
  Retried(shared, "SEEKING PLANETS.DAT", [&] { return files.Size(handle, &size); });
  // The division drops an incomplete record at the end: three records and a few spare bytes give
  // 3.
  const int64_t count = std::min<int64_t>(size / static_cast<int64_t>(kPlanetRecordSize), records::kMaxPlanets);
  std::vector<PlanetEntry> summary;
  PlanetRecordBytes record{};
  for (int64_t i = 0; i < count; ++i) {
    Retried(shared, "SEEKING PLANETS.DAT",
            [&] { return files.Seek(handle, i * static_cast<int64_t>(kPlanetRecordSize)); });
    Retried(shared, "READING PLANETS.DAT", [&] {
      size_t got = 0;
      const int r = files.Read(handle, record.data(), record.size(), &got);
      return r != 0 ? r : got == record.size() ? 0 : kShortRead;
    });
    summary.push_back(DecodePlanet(record));
  }
  files.Close(handle);
  return summary;
}

}  // namespace kiv::installer
