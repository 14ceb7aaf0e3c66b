# The two everyday commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
TESTBUILD ?= build-test

.PHONY: all play test bench fuzz deps clean

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKIV_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@sh scripts/deps.sh

# Build, make a demo world and start the bar in local mode in this terminal.
play: all
	sh scripts/play.sh $(BUILD)/bin

# Build with the sanitizers and run every test.
test: deps
	cmake -S . -B $(TESTBUILD) -DCMAKE_BUILD_TYPE=Debug -DKIV_SANITIZE=ON -DKIV_TESTS=ON
	cmake --build $(TESTBUILD) -j $(JOBS)
	cd $(TESTBUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	sh scripts/bench.sh build-bench

fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DKIV_TESTS=OFF -DKIV_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)
	sh scripts/fuzz.sh build-fuzz

clean:
	rm -rf $(BUILD) $(TESTBUILD) build-bench build-fuzz
