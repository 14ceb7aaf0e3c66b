# The two everyday commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
TESTBUILD ?= build-test

# Where `make install` puts the bar: DESTDIR and PREFIX as usual; programs
# in BINDIR, read-only data in $(PREFIX)/share/games/kiv, manual pages in
# MANDIR. STATE_DIR holds the bar's days and settings (built into kiv and
# kivcfg), setgid to BBS_GROUP, the group that gets to write it.
PREFIX ?= /usr/local
BINDIR ?= $(PREFIX)/games
MANDIR ?= $(PREFIX)/share/man/man6
STATE_DIR ?= /var/games/kiv
BBS_GROUP ?=
PROGRAMS ?= kiv kivcfg kivstat
INSTALL_ENV = DESTDIR="$(DESTDIR)" PREFIX="$(PREFIX)" BINDIR="$(BINDIR)" MANDIR="$(MANDIR)" \
	STATE_DIR="$(STATE_DIR)" BBS_GROUP="$(BBS_GROUP)" PROGRAMS="$(PROGRAMS)"

# The telnet front of `make serve`: its port and how many nodes it offers.
PORT ?= 2323
NODES ?= 8

.PHONY: all play serve test test-build lint format bench fuzz soak deps clean install uninstall

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_TESTS=OFF -DKIV_STATE_DIR=$(STATE_DIR)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/deps.sh build

# Build, make a demo world and start the bar in local mode in this terminal.
play: all
	sh scripts/play.sh $(BUILD)/bin

# A BBS on this machine's telnet port $(PORT): every caller is a node of the
# demo world, a player of its roster.
serve: all
	sh scripts/serve.sh $(BUILD)/bin $(PORT) $(NODES)

# The programs, their data and manual pages under PREFIX, the state folder.
install: all
	$(INSTALL_ENV) sh scripts/install.sh install $(BUILD)/bin

# Takes away what install put under PREFIX; the state folder stays.
uninstall:
	$(INSTALL_ENV) sh scripts/install.sh uninstall $(BUILD)/bin

# Build with the sanitizers and run every test, with the lint beside them.
test: test-build
	sh scripts/test.sh $(TESTBUILD) $(JOBS)

# clang-tidy (.clang-tidy) over the project's own sources: only what changed
# is linted again, and a finding fails.
lint: test-build
	cmake --build $(TESTBUILD) --target lint -j $(JOBS)

test-build:
	@sh scripts/deps.sh build test
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_TESTS=ON -DKIV_LINT=ON
	cmake --build $(TESTBUILD) -j $(JOBS)

# Lays out the files named in FILES (default: those changed from main) as
# .clang-format says.
FILES ?= $(shell git diff --name-only --diff-filter=d main -- '*.cpp' '*.h' 2>/dev/null)
format:
	@sh scripts/deps.sh clang-format
	@if [ -n "$(strip $(FILES))" ]; then clang-format -i $(FILES); fi

bench:
	@sh scripts/deps.sh build bench
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	sh scripts/bench.sh build-bench

# Build the fuzz targets (clang, libFuzzer, ASan, UBSan) and run each for
# FUZZ_SECONDS on its seed corpus; prints runs and findings per target.
fuzz:
	@sh scripts/deps.sh build clang
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKIV_TESTS=OFF -DKIV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	sh scripts/fuzz.sh build-fuzz

# Kills, hang-ups and floods against the built kiv and hostsim; prints counts.
soak: all
	sh scripts/soak.sh $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-bench build-fuzz
