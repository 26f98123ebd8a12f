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
	rm -rf $(BUILD_DIR)

# ---- make bench: speed and memory, measured in a Release build with LTO ----
# Google Benchmark micro benchmarks of the kernels, then the end-to-end measures
# (each a ratio beside its target). The peer comparison needs ONScripter;
# the start-up measure lists the files the game opens with strace.
BENCH_DIR ?= build-bench
BENCH_PACKAGES := onscripter strace xvfb xdotool

.PHONY: bench bench-deps

bench-deps: deps
	@missing=""; \
	for p in $(BENCH_PACKAGES); do \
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

bench: bench-deps
	@cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON > /dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS) --target quillondra quillondra-headless quillondra-datagen kpz \
	  quillondra-bench quillondra-bench-e2e quillondra-decode-floor
	@if [ ! -f $(BENCH_DIR)/data/.generated ] || \
	    [ $(BENCH_DIR)/quillondra-datagen -nt $(BENCH_DIR)/data/.generated ]; then \
	  rm -rf $(BENCH_DIR)/data && $(BENCH_DIR)/quillondra-datagen $(BENCH_DIR)/data && \
	  touch $(BENCH_DIR)/data/.generated; \
	fi
	$(BENCH_DIR)/quillondra-bench --benchmark_min_time=0.2
	$(BENCH_DIR)/quillondra-bench-e2e --build $(BENCH_DIR) --work $(BENCH_DIR)/e2e
