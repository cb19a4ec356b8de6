# Starts nginx with its RTMP module on a free loopback port in a temporary folder; sourced by the benchmarks.
# Sets RELAY_DIR, RELAY_PORT and RELAY_PID; relay_stop ends it.
relay_start() {
    RELAY_DIR=$(mktemp -d)
    RELAY_PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    cat >"$RELAY_DIR/nginx.conf" <<CONF
load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;
daemon off; master_process off; worker_processes 1;
pid $RELAY_DIR/nginx.pid; error_log $RELAY_DIR/error.log warn;
events { worker_connections 256; }
rtmp { server { listen 127.0.0.1:$RELAY_PORT; chunk_size 4096; application live { live on; } } }
CONF
    nginx -p "$RELAY_DIR" -c "$RELAY_DIR/nginx.conf" -e "$RELAY_DIR/error.log" &
    RELAY_PID=$!
    for _ in $(seq 100); do
        (exec 3<>/dev/tcp/127.0.0.1/$RELAY_PORT) 2>/dev/null && return 0
        sleep 0.05
    done
    echo "relay did not start" >&2
    return 1
}

relay_stop() {
    kill "$RELAY_PID" 2>/dev/null || true
    wait "$RELAY_PID" 2>/dev/null || true
    rm -rf "$RELAY_DIR"
}
