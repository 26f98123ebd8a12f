# Quillondra: `make run` plays the game on the sample data, `make test` runs every test.
# Both install what is missing, configure, build and generate the sample data first.

# One build, one optimisation: what `make run`, `make install` and `make deb`
# give a player is what `make test` tests and what `make bench` measures
# (RelWithDebInfo: -O2 with debug information, which `make install` splits out
# of the installed programs into $(BUILD_DIR)/debug).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

# Debian packages the project needs to build and run the game, its tools and
# the sample data.
RUN_PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev libcairo2-dev \
	libvorbis-dev libogg-dev libfluidsynth-dev timgm6mb-soundfont \
	libfreetype-dev libfontconfig-dev libglib2.0-dev fonts-ipafont-gothic fonts-dejavu-core \
	libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
# ... and to build and run the tests, benchmarks and fuzz targets (the windowed
# game's tests run it under Xvfb with openbox, driven by xdotool, captured with xwd).
TEST_PACKAGES := vorbis-tools ffmpeg \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev clang libclang-rt-14-dev clang-format \
	xvfb openbox xdotool x11-utils x11-apps dpkg-dev
PACKAGES := $(RUN_PACKAGES) $(TEST_PACKAGES)

# `make run` builds only what the player needs; `make build`, `make test` and
# `make bench` build everything (and install the packages that takes first).
DEVELOPMENT_FLAG :=

# What a player needs: the game, the headless runner, the tools and the icons.
PLAYER_TARGETS := quillondra quillondra-headless kpz quillondra-lint quillondra-datagen icons

# Where `make run` keeps the player's saves and screenshots: outside build/,
# beside an installed copy's ($XDG_DATA_HOME/quillondra) in a folder of the
# sample data's own, so that no make target deletes them.
RUN_SAVES ?= $(if $(filter /%,$(XDG_DATA_HOME)),$(XDG_DATA_HOME),$(HOME)/.local/share)/quillondra/sample

.PHONY: all deps deps-run configure build player data run test install uninstall deb clean

all: build

# Installs the packages of the list that are missing (as root), or prints the
# apt-get command that does.
define install_missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; \
	    exit 1; \
	  fi; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps:
	$(call install_missing,$(PACKAGES))

configure: deps-run
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(DEVELOPMENT_FLAG) > /dev/null

# Everything: the tests, benchmarks and fuzz targets too, so the packages they
# need are installed first.
build: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(DEVELOPMENT_FLAG) > /dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

player: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PLAYER_TARGETS)

# The sample data is made again only when the generator has changed.
data: player
	@if [ ! -f $(BUILD_DIR)/data/.generated ] || \
	    [ $(BUILD_DIR)/quillondra-datagen -nt $(BUILD_DIR)/data/.generated ]; then \
	  echo "Generating the sample data into $(BUILD_DIR)/data"; \
	  rm -rf $(BUILD_DIR)/data.new && \
	  $(BUILD_DIR)/quillondra-datagen $(BUILD_DIR)/data.new && \
	  for kept in save screenshots; do \
	    if [ -d $(BUILD_DIR)/data/$$kept ]; then rm -rf $(BUILD_DIR)/data.new/$$kept && cp -a $(BUILD_DIR)/data/$$kept $(BUILD_DIR)/data.new/$$kept || exit 1; fi; \
	  done && \
	  rm -rf $(BUILD_DIR)/data && mv $(BUILD_DIR)/data.new $(BUILD_DIR)/data && \
	  touch $(BUILD_DIR)/data/.generated; \
	fi

run: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=OFF
# Saves an older version kept in build/data move to RUN_SAVES at the first run.
run: data
	$(BUILD_DIR)/quillondra --data $(BUILD_DIR)/data --saves "$(RUN_SAVES)"

test: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
test: build data
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr/local] [DESTDIR=...]: the files listed in
# tools/package/install.cmake; make uninstall removes them again.
install: data
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# A player's saves and screenshots that an older version kept in the installed
# data folder (save, screenshots) are never removed: the game moves them to
# $$XDG_DATA_HOME/quillondra, and uninstall leaves what is still there.
uninstall:
	rm -f "$(DESTDIR)$(PREFIX)/bin/quillondra" "$(DESTDIR)$(PREFIX)/bin/quillondra-headless" \
	      "$(DESTDIR)$(PREFIX)/bin/kpz" "$(DESTDIR)$(PREFIX)/bin/quillondra-lint" \
	      "$(DESTDIR)$(PREFIX)/share/applications/quillondra.desktop" \
	      "$(DESTDIR)$(PREFIX)/share/man/man6/quillondra.6"
	rm -f "$(DESTDIR)$(PREFIX)"/share/icons/hicolor/*/apps/quillondra.png
	rm -rf "$(DESTDIR)$(PREFIX)/lib/quillondra" "$(DESTDIR)$(PREFIX)/share/doc/quillondra"
	@data="$(DESTDIR)$(PREFIX)/share/quillondra/data"; \
	if [ -d "$$data" ]; then \
	  find "$$data" -mindepth 1 -maxdepth 1 ! -iname save ! -iname screenshots -exec rm -rf {} +; \
	  rmdir "$$data" 2> /dev/null || echo "uninstall: kept the saves and screenshots in $$data"; \
	fi
	@rmdir "$(DESTDIR)$(PREFIX)/share/quillondra" 2> /dev/null || true

# make deb: build/quillondra_VERSION-1_ARCH.deb (installs with apt-get install ./FILE.deb).
deb: data
	$(call install_missing,dpkg-dev)
	@sh tools/package/make-deb.sh $(BUILD_DIR) $(BUILD_DIR)

# A player's saves and screenshots in $(BUILD_DIR)/data (kept there by an older
# version; `make run` moves them out) are never removed.
clean:
	rm -rf $(SANITIZE_DIR)
	@if [ -d "$(BUILD_DIR)/data/save" ] || [ -d "$(BUILD_DIR)/data/screenshots" ]; then \
	  find "$(BUILD_DIR)" -mindepth 1 -maxdepth 1 ! -name data -exec rm -rf {} +; \
	  find "$(BUILD_DIR)/data" -mindepth 1 -maxdepth 1 ! -name save ! -name screenshots -exec rm -rf {} +; \
	  echo "clean: kept the saves in $(BUILD_DIR)/data (make run moves them to $(RUN_SAVES))"; \
	else \
	  rm -rf "$(BUILD_DIR)"; \
	fi

# ---- make bench: speed and memory, measured in the player's build ----
# The build `make run` and `make install` make (BUILD_DIR, BUILD_TYPE), with
# the benchmarks: Google Benchmark micro benchmarks of the kernels, then the
# end-to-end measures (each a ratio beside its target). The peer comparison
# needs ONScripter; the start-up measure lists the files the game opens with strace.
BENCH_PACKAGES := onscripter strace xvfb xdotool

.PHONY: bench bench-deps

bench-deps:
	$(call install_missing,$(BENCH_PACKAGES))

bench: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
bench: bench-deps build data
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target quillondra-bench-e2e quillondra-decode-floor
	$(BUILD_DIR)/quillondra-bench --benchmark_min_time=0.2
	$(BUILD_DIR)/quillondra-bench-e2e --build $(BUILD_DIR) --work $(BUILD_DIR)/bench-e2e

# ---- make sanitize: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer ----
# Its own build folder, built with clang (so every commit also builds with
# clang), halting at the first report; the end-to-end replays run the
# sanitized runner, and the fuzz targets run with the plain driver.
SANITIZE_DIR ?= build-sanitize
SANITIZE_CXX ?= clang++
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SANITIZE_ENV := ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: sanitize
sanitize: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
sanitize: deps data
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DQUILLONDRA_FUZZ_PLAIN=ON -DQUILLONDRA_DEVELOPMENT=ON > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@rm -rf $(SANITIZE_DIR)/data && cp -a $(BUILD_DIR)/data $(SANITIZE_DIR)/data
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# ---- make format / format-check: the C++ layout of .clang-format ----
# format-check (run by .ci/run) lists every file that differs and fails.
FORMAT_FILES = $(shell find bench data fuzz platform screens shell stage story tests tools \
	-path tests/fixtures -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
.PHONY: format format-check
format:
	$(call install_missing,clang-format)
	clang-format -i $(FORMAT_FILES)

format-check:
	$(call install_missing,clang-format)
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: $(words $(FORMAT_FILES)) files follow .clang-format"

# ---- make tidy: the checks of .clang-tidy over every source file (slow; advisory) ----
.PHONY: tidy
tidy: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
tidy: build
	$(call install_missing,clang-tidy)
	clang-tidy -p $(BUILD_DIR) --quiet $(filter %.cpp,$(FORMAT_FILES))

# ---- make fuzz: every fuzz target for FUZZ_SECONDS each (libFuzzer under clang when it works) ----
# FUZZ_TARGETS="picture sound" picks targets; FUZZ_RUNS=N runs N executions instead.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_TARGETS ?=
.PHONY: fuzz
fuzz: DEVELOPMENT_FLAG := -DQUILLONDRA_DEVELOPMENT=ON
fuzz: build
	FUZZ_SECONDS="$(FUZZ_SECONDS)" FUZZ_RUNS="$(FUZZ_RUNS)" FUZZ_TARGETS="$(FUZZ_TARGETS)" fuzz/run_fuzz.sh $(BUILD_DIR)

# ---- make soak: SOAK_FRAMES frames of random input on the sample data, memory sampled ----
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= 3
.PHONY: soak
soak: data
	tools/soak/run_soak.sh $(BUILD_DIR) $(SOAK_FRAMES) $(SOAK_SEED)
