# The two commands of the README, plus the benchmarks. Each installs what it needs first.
JOBS ?= $(shell nproc)
ISLAND_RELEASE := build/release/app/island

.PHONY: play test lint fuzz bench soak balance adverts sprites models screenshots deps configure-dev configure-release clean

deps:
	@tools/install-deps.sh

configure-dev: deps
	@cmake --preset dev >/dev/null

configure-release: deps
	@cmake --preset release >/dev/null

# The game in its window, at its default portrait size; ARGS="..." replaces these.
PLAY_ARGS ?= --size 540x960

play: configure-release
	cmake --build --preset release -j $(JOBS) --target island
	$(ISLAND_RELEASE) play $(if $(ARGS),$(ARGS),$(PLAY_ARGS))

# The fuzzing runs even when a test failed; either failing fails `make test` (tools/run-tests.sh).
test: configure-dev
	@JOBS=$(JOBS) tools/run-tests.sh 60

# The layout (clang-format) and the static checks (clang-tidy) over our own code; fails on a
# finding, naming it file:line (tools/lint.sh). Too long for `make test` on a 2-core machine, so
# CI runs it beside the tests.
lint: configure-dev
	@JOBS=$(JOBS) tools/lint.sh

# Each fuzz target for ten minutes.
fuzz: deps
	tools/run-fuzz.sh 600

# The engine benchmarks, an hour of GameScene played by the bot, and an hour of the test island's
# loop from a save in which its stations, slots and workers are bought.
bench: configure-release
	cmake --build --preset release -j $(JOBS) --target island_bench island
	build/release/bench/island_bench $(ARGS)
	$(ISLAND_RELEASE) sim --scene GameScene --minutes 60 --policy greedy --seed 1
	@save=$$(mktemp -d) && $(ISLAND_RELEASE) save import bench/saves/LoopIslandRunning.json --save-dir $$save >/dev/null && \
	  $(ISLAND_RELEASE) sim --scene tests/LoopIsland --minutes 60 --seed 1 --save-dir $$save; status=$$?; rm -rf $$save; exit $$status

# A whole day of game time on the sanitizer build; fails on any fault, invariant violation,
# sanitizer report or memory growth. Long: not part of `make test`.
SOAK_ARGS ?= --scene GameScene --hours 24
soak: configure-dev
	cmake --build --preset dev -j $(JOBS) --target island
	python3 tools/soak.py --island build/dev/app/island $(SOAK_ARGS)

# 200 seeds of each shipped island played by the greedy bot until it buys the next island, summed
# up into docs/balance.md and its charts in docs/balance/; fails when an island's target for the
# minutes to its next island (NAME:LOW-HIGH below) does not hold at p10 and p90. The sweeps are kept
# in build/balance/. PYTHON is Debian's own, where python3-matplotlib installs (the first python3 on
# the PATH may be another).
BALANCE ?= GameScene:20-45 MarketScene:40-90
BALANCE_SEEDS ?= 1-200
PYTHON ?= /usr/bin/python3
balance: configure-release
	cmake --build --preset release -j $(JOBS) --target island
	@mkdir -p build/balance
	@for island in $(BALANCE); do scene=$${island%%:*}; \
	  echo "sweeping $$scene, seeds $(BALANCE_SEEDS)"; \
	  $(ISLAND_RELEASE) sweep --scene $$scene --seeds $(BALANCE_SEEDS) --jobs $(JOBS) --json \
	    > build/balance/$$scene.json || exit $$?; done
	$(PYTHON) tools/balance-report.py --doc docs/balance.md --charts docs/balance \
	  $(foreach island,$(BALANCE),build/balance/$(firstword $(subst :, ,$(island))).json:$(lastword $(subst :, ,$(island))))

# The UI skin's sprites and icons, drawn again from tools/make-sprites into assets/sprites/ (all but
# the product icons, which `make models` renders from the product models).
sprites:
	python3 tools/make-sprites/make_sprites.py

# The five advert clips, 1080 x 1920 with sound, each demo scene played from its own script for
# the length its moments need.
ADVERTS ?= DemoQueue:24 DemoUnlock:22 DemoUpgrade:20 DemoCoins:12 DemoExpansion:24
adverts: configure-release
	cmake --build --preset release -j $(JOBS) --target island
	@mkdir -p build/adverts
	@for advert in $(ADVERTS); do scene=$${advert%%:*}; seconds=$${advert##*:}; \
	  echo "recording build/adverts/$$scene.mp4 ($$seconds s)"; \
	  $(ISLAND_RELEASE) record --scene $$scene --script assets/demo-scripts/$$scene.txt --seconds $$seconds \
	    --seed 1 --out build/adverts/$$scene.mp4 || exit $$?; done

# The models in assets/models/ from their Blender scripts in tools/make-models/, and the product
# icons rendered from them. The .glb files and icons are committed, so only changing a model needs
# this (and Blender, which it installs if missing).
models:
	tools/make-models/make_all.sh

# The README's pictures and the advert demos' key moments, rendered offscreen into docs/screenshots/
# (tools/make-screenshots/); the PNGs are committed, so only a change to the look needs this.
screenshots: configure-release
	cmake --build --preset release -j $(JOBS) --target island
	ISLAND=$(ISLAND_RELEASE) tools/make-screenshots/make_screenshots.sh

clean:
	rm -rf build
