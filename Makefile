# The two set-up commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: run test deps configure build clean docs deb

run: configure
	@echo "Building Zorvane (the program only; 'make test' builds the tests too)..."
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvane_program
	@echo "Starting $(BUILD_DIR)/bin/zorvane"
	$(BUILD_DIR)/bin/zorvane

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --stop-on-failure -j $(JOBS)

deps:
	./scripts/setup-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The Debian package, built from a copy of the tree into $(BUILD_DIR)/deb.
deb:
	./packaging/make-deb.sh $(BUILD_DIR)/deb $(JOBS)

# The user guide's pictures and sample document, drawn by the program as built.
docs: build
	./docs/make-pictures.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
