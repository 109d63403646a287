// The page around one program: its canvas (640 x 350 at 1:1, shown at the 4:3
// shape with sharp scaling), its folder kept in the browser's storage
// (IndexedDB through Emscripten's IDBFS, synced after every save), and the
// upload and download of the files in it.
'use strict';

const FOLDER = '/work';
const params = new URLSearchParams(location.search);
const program = params.get('program') === 'rondely' ? 'rondely' : 'kalmoth';
const canvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
document.getElementById('pick-' + program).className = 'chosen';
document.title = program.toUpperCase();

// The canvas keeps its 640 x 350 pixels; on the page it takes the 4:3 shape
// of its monitor, as large as the window allows.
function fitCanvas() {
  const width = Math.max(320, Math.min(window.innerWidth - 20, (window.innerHeight - 120) * 4 / 3));
  canvas.style.width = Math.floor(width) + 'px';
  canvas.style.height = Math.floor(width * 3 / 4) + 'px';
}
window.addEventListener('resize', fitCanvas);
fitCanvas();

// Keys belong to the program: the canvas keeps the focus.
canvas.addEventListener('blur', () => setTimeout(() => canvas.focus(), 0));
canvas.focus();

const config = {
  canvas: canvas,
  arguments: [],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
};

function files() {
  const fs = config.FS;
  return fs.readdir(FOLDER).filter((name) => name !== '.' && name !== '..' &&
                                   fs.isFile(fs.stat(FOLDER + '/' + name).mode));
}

// What the folder holds, by name, size and time: a sync is needed when it changed.
function folderState() {
  return files().map((name) => {
    const st = config.FS.stat(FOLDER + '/' + name);
    return name + ':' + st.size + ':' + st.mtime.getTime();
  }).join('|');
}

let synced = '';
let syncing = false;
let syncAgain = false;
config.syncFiles = () => {
  if (syncing) {
    syncAgain = true;
    return;
  }
  const state = folderState();
  if (state === synced) return;
  syncing = true;
  config.FS.syncfs(false, (error) => {
    syncing = false;
    if (!error) synced = state;
    showFiles();
    if (syncAgain) {
      syncAgain = false;
      config.syncFiles();
    }
  });
};

config.onProgramEnd = (status) => {
  statusLine.textContent = program.toUpperCase() + ' has ended (status ' + status + '). Reload the page to start it again.';
};

config.preRun = [() => {
  const fs = config.FS;
  fs.mkdir(FOLDER);
  fs.mount(fs.filesystems.IDBFS, {}, FOLDER);
  fs.chdir(FOLDER);
  config.addRunDependency('folder');
  fs.syncfs(true, () => {
    synced = folderState();
    config.removeRunDependency('folder');
  });
}];

function download(name, blob) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

// A picture file as PNG, drawn by the program's own picture reader.
function downloadPng(name) {
  const path = FOLDER + '/' + name;
  const size = config._malloc(8);
  const pathBytes = new TextEncoder().encode(path + '\0');
  const pathPtr = config._malloc(pathBytes.length);
  config.HEAPU8.set(pathBytes, pathPtr);
  const rgba = config._page_picture_rgba(pathPtr, size);
  config._free(pathPtr);
  const view = new Int32Array(config.HEAPU8.buffer, size, 2);
  const width = view[0], height = view[1];
  config._free(size);
  if (!rgba) {
    statusLine.textContent = name + ' is not a picture file.';
    return;
  }
  const image = new ImageData(new Uint8ClampedArray(config.HEAPU8.buffer, rgba, width * height * 4).slice(), width, height);
  config._free(rgba);
  const scratch = document.createElement('canvas');
  scratch.width = width;
  scratch.height = height;
  scratch.getContext('2d').putImageData(image, 0, 0);
  scratch.toBlob((blob) => download(name.replace(/\.ega$/i, '') + '.png', blob), 'image/png');
}

function showFiles() {
  const list = document.getElementById('list');
  list.textContent = 'Files: ';
  for (const name of files().sort()) {
    const link = document.createElement('a');
    link.href = '#';
    link.textContent = name;
    link.onclick = (e) => {
      e.preventDefault();
      download(name, new Blob([config.FS.readFile(FOLDER + '/' + name)]));
      canvas.focus();
    };
    list.appendChild(link);
    if (/\.ega$/i.test(name)) {
      const png = document.createElement('a');
      png.href = '#';
      png.textContent = '(PNG)';
      png.onclick = (e) => {
        e.preventDefault();
        downloadPng(name);
        canvas.focus();
      };
      list.appendChild(png);
    }
  }
}

document.getElementById('upload').addEventListener('change', async (e) => {
  for (const file of e.target.files) {
    config.FS.writeFile(FOLDER + '/' + file.name, new Uint8Array(await file.arrayBuffer()));
  }
  e.target.value = '';
  config.syncFiles();
  showFiles();
  canvas.focus();
});

const script = document.createElement('script');
script.src = program + '.js';
script.onload = () => {
  const factory = program === 'rondely' ? window.Rondely : window.Kalmoth;
  factory(config).then(() => {
    statusLine.textContent = '';
    showFiles();
    window.programStarted = true;
  });
};
document.body.appendChild(script);
