# The two everyday commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
TESTBUILD ?= build-test

# Where `make install` puts the bar: DESTDIR and PREFIX as usual; BAR_DIR is
# the bar's own folder (programs and data together, writable by the BBS),
# BBS_GROUP the group that gets to write it.
PREFIX ?= /usr/local
BAR_DIR ?= $(PREFIX)/lib/kiv
BINDIR ?= $(PREFIX)/games
MANDIR ?= $(PREFIX)/share/man/man6
BBS_GROUP ?=

.PHONY: all play test lint format bench fuzz soak deps clean install

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/deps.sh

# Build, make a demo world and start the bar in local mode in this terminal.
play: all
	sh scripts/play.sh $(BUILD)/bin

# A complete bar folder, links to kiv and kivcfg, and the manual pages.
install: all
	sh scripts/install.sh $(BUILD)/bin "$(DESTDIR)" "$(BAR_DIR)" "$(BINDIR)" "$(MANDIR)" "$(BBS_GROUP)"

# Build with the sanitizers and the lint, and run every test.
test: lint
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

# The test build, clang-tidy (.clang-tidy) run over the project's own
# sources as they compile: only what changed is linted again, and a finding
# fails the build.
lint: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_TESTS=ON -DKIV_LINT=ON
	cmake --build $(TESTBUILD) -j $(JOBS)

# Lays out the files named in FILES (default: those changed from main) as
# .clang-format says.
FILES ?= $(shell git diff --name-only --diff-filter=d main -- '*.cpp' '*.h' 2>/dev/null)
format:
	@sh scripts/deps.sh clang-format
	@if [ -n "$(strip $(FILES))" ]; then clang-format -i $(FILES); fi

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	sh scripts/bench.sh build-bench

# Build the fuzz targets (clang, libFuzzer, ASan, UBSan) and run each for
# FUZZ_SECONDS on its seed corpus; prints runs and findings per target.
fuzz:
	@sh scripts/deps.sh clang
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKIV_TESTS=OFF -DKIV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzzers
	sh scripts/fuzz.sh build-fuzz

# Kills, hang-ups and floods against the built kiv and hostsim; prints counts.
soak: all
	sh scripts/soak.sh $(BUILD)/bin

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-bench build-fuzz
