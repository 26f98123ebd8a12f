# Quillondra: `make run` plays the game on the sample data, `make test` runs every test.
# Both install what is missing, configure, build and generate the sample data first.

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the project needs to build, test and run.
PACKAGES := cmake g++ make pkg-config \
	libsdl2-dev libpng-dev libjpeg-dev zlib1g-dev libcairo2-dev \
	libvorbis-dev libogg-dev libfluidsynth-dev timgm6mb-soundfont \
	libfreetype-dev libfontconfig-dev fonts-ipafont-gothic \
	libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev \
	vorbis-tools ffmpeg \
	libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev fonts-dejavu-core clang libclang-rt-14-dev

.PHONY: all deps configure build data run test clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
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

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > /dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The sample data is made again only when the generator has changed.
data: build
	@if [ ! -f $(BUILD_DIR)/data/.generated ] || \
	    [ $(BUILD_DIR)/quillondra-datagen -nt $(BUILD_DIR)/data/.generated ]; then \
	  echo "Generating the sample data into $(BUILD_DIR)/data"; \
	  rm -rf $(BUILD_DIR)/data.new && \
	  $(BUILD_DIR)/quillondra-datagen $(BUILD_DIR)/data.new && \
	  if [ -d $(BUILD_DIR)/data/save ]; then rm -rf $(BUILD_DIR)/data.new/save && cp -a $(BUILD_DIR)/data/save $(BUILD_DIR)/data.new/save; fi && \
	  rm -rf $(BUILD_DIR)/data && mv $(BUILD_DIR)/data.new $(BUILD_DIR)/data && \
	  touch $(BUILD_DIR)/data/.generated; \
	fi

run: data
	cd $(BUILD_DIR)/data && ../quillondra

test: data
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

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
sanitize: data
	@cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(SANITIZE_CXX) \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" -DQUILLONDRA_FUZZ_PLAIN=ON > /dev/null
	@$(SANITIZE_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@rm -rf $(SANITIZE_DIR)/data && cp -a $(BUILD_DIR)/data $(SANITIZE_DIR)/data
	cd $(SANITIZE_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# ---- make fuzz: every fuzz target for FUZZ_SECONDS each (libFuzzer under clang when it works) ----
# FUZZ_TARGETS="picture sound" picks targets; FUZZ_RUNS=N runs N executions instead.
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?=
FUZZ_TARGETS ?=
.PHONY: fuzz
fuzz: build
	FUZZ_SECONDS="$(FUZZ_SECONDS)" FUZZ_RUNS="$(FUZZ_RUNS)" FUZZ_TARGETS="$(FUZZ_TARGETS)" fuzz/run_fuzz.sh $(BUILD_DIR)

# ---- make soak: SOAK_FRAMES frames of random input on the sample data, memory sampled ----
SOAK_FRAMES ?= 1000000
SOAK_SEED ?= 3
.PHONY: soak
soak: data
	tools/soak/run_soak.sh $(BUILD_DIR) $(SOAK_FRAMES) $(SOAK_SEED)
