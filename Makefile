# The two commands of the README, plus the benchmarks. Each installs what it needs first.
JOBS ?= $(shell nproc)
ISLAND_RELEASE := build/release/app/island

.PHONY: play test bench deps configure-dev configure-release clean

deps:
	@tools/install-deps.sh

configure-dev: deps
	@cmake --preset dev >/dev/null

configure-release: deps
	@cmake --preset release >/dev/null

# Until the window lands, playing means a headless run.
PLAY_ARGS ?= --headless --seconds 10

play: configure-release
	cmake --build --preset release -j $(JOBS) --target island
	$(ISLAND_RELEASE) play $(if $(ARGS),$(ARGS),$(PLAY_ARGS))

test: configure-dev
	cmake --build --preset dev -j $(JOBS)
	ctest --preset dev

bench: configure-release
	cmake --build --preset release -j $(JOBS) --target island_bench island
	build/release/bench/island_bench $(ARGS)
	$(ISLAND_RELEASE) sim --scene tests/LoopIsland --minutes 60 --policy greedy

clean:
	rm -rf build
