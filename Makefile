# make run   - install missing packages, build, start the game
# make test  - the same set-up, then every test headless
# make test SAN=1 - tests in an AddressSanitizer/UBSan build (build-san/)
# make bench - benchmarks
# make windows - cross-build for 64-bit Windows, dist/vantorra-windows-x64.zip
# make windows-test - the Windows build's tests under Wine
# make bench-window - the game in a window under Xvfb beside a trivial SDL2 program
.PHONY: all deps build run test bench bench-window clean windows windows-test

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
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/vantorra $(ARGS)

# System libraries loaded by SDL keep a few allocations for the whole process.
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0

test: build
	cd $(BUILD_DIR) && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j $(JOBS) --timeout 600

bench: build
	SDL_VIDEODRIVER=$${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=dummy ./$(BUILD_DIR)/vantorra_bench

windows:
	bash scripts/build-windows.sh $(JOBS)

windows-test: build windows
	bash scripts/test-windows.sh $(JOBS)

bench-window: build
	VT_WINDOW_BENCH=1 bash tests/window_bench.sh $(CURDIR)/$(BUILD_DIR)/vantorra $(CURDIR)

clean:
	rm -rf build build-san build-windows dist
