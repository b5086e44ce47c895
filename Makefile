# make run   - install missing packages, build, start the game
# make test  - the same set-up, then every test headless
# make test SAN=1 - tests in an AddressSanitizer/UBSan build (build-san/)
# make bench - benchmarks
# make windows - cross-build for 64-bit Windows, dist/vantorra-windows-x64.zip
# make windows-test - the Windows build's tests under Wine
# make web   - the browser build in build-web/ (make web-serve: on 127.0.0.1)
# make web-test - the browser build's tests: traces under node, the page in Chromium
# make dist  - dist/vantorra-web.zip and the .deb package, tested by make dist-test
# make bench-window - the game in a window under Xvfb beside a trivial SDL2 program
.PHONY: all deps build run test bench bench-window clean windows windows-test web-deps web web-serve web-test dist dist-test

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_DIR := build
CMAKE_FLAGS :=
ifeq ($(SAN),1)
BUILD_DIR := build-san
CMAKE_FLAGS += -DVT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DVT_BENCH=OFF
endif

all: build

deps:
	@bash scripts/install-deps.sh $(if $(CI),--ci,)

$(BUILD_DIR)/CMakeCache.txt:
	@echo "The first build takes a minute or two; later ones rebuild only what changed."
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vantorra $(ARGS)

# System libraries loaded by SDL keep a few allocations for the whole process.
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

test: build
	@bash scripts/install-deps.sh --tests
	@# Each run has a scratch folder of its own, so two suites on one machine
	@# (a plain and a sanitized build, or two checkouts) never share fixtures.
	scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && cd $(BUILD_DIR) && \
	  TMPDIR="$$scratch" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy ./$(BUILD_DIR)/vantorra_bench

windows:
	bash scripts/build-windows.sh $(JOBS)

windows-test: build windows
	bash scripts/test-windows.sh $(JOBS)

# ---- the browser build and the packages ----
# Emscripten's SDL2 and zlib are built once per machine, outside the tree.
WEB_PREFIX := $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/vantorra/web
# Debian's emcc finds acorn only here.
export NODE_PATH := $(if $(NODE_PATH),$(NODE_PATH):)/usr/share/nodejs

web-deps:
	@bash scripts/install-web-deps.sh
	@JOBS=$(JOBS) bash scripts/build-web-deps.sh "$(WEB_PREFIX)"

# Optimised for size: the code is most of what a page downloads before its
# first frame, and -Os plays as smoothly.
build-web/CMakeCache.txt:
	emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel -DVT_WEB_PREFIX="$(WEB_PREFIX)" \
	  -DVT_TESTS=OFF -DVT_BENCH=OFF

web: web-deps build-web/CMakeCache.txt
	cmake --build build-web -j $(JOBS)

web-serve: web
	python3 tests/web/serve.py build-web --port $(or $(PORT),8080)

# A test that cannot run here (no browser, no root) says SKIPPED and exits 77.
web-test: web build
	bash tests/web/node_runs.sh $(BUILD_DIR)/vantorra build-web . || [ $$? -eq 77 ]
	bash tests/web/browser.sh build-web || [ $$? -eq 77 ]

dist: web build
	bash scripts/make-dist.sh build-web $(BUILD_DIR) dist

dist-test: dist
	bash tests/web/deb_test.sh dist || [ $$? -eq 77 ]

bench-window: build
	VT_WINDOW_BENCH=1 bash tests/window_bench.sh $(CURDIR)/$(BUILD_DIR)/vantorra $(CURDIR)

clean:
	rm -rf build build-san build-windows build-web dist
